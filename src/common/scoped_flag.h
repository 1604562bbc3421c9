// A flag that is set for as long as one scope runs: "a question is open" or
// "a dialog is running" around a modal loop, during which the event loop may
// call the same code again. The flag is cleared on every way out, returns
// and exceptions alike.
#pragma once

class scoped_flag_t {
public:
  explicit scoped_flag_t(bool& flag) : m_flag(flag) { m_flag = true; }
  ~scoped_flag_t() { m_flag = false; }
  scoped_flag_t(const scoped_flag_t&) = delete;
  scoped_flag_t& operator=(const scoped_flag_t&) = delete;

private:
  bool& m_flag;
};
