/*
 * Keeps the frame pointer behind one lock, held for the whole of a post, so the frame cannot be
 * withdrawn between the null test and the queuing.
 */
#include "net/main_frame.h"

#include <wx/event.h>

#include <mutex>

namespace {
std::mutex g_gate_lock;
CMainFrame* g_frame = nullptr;
std::atomic<int> g_silence{0};
}  // namespace

void main_frame_open(CMainFrame* frame)
{
  std::lock_guard<std::mutex> lock(g_gate_lock);
  g_frame = frame;
}

void main_frame_close()
{
  std::lock_guard<std::mutex> lock(g_gate_lock);
  g_frame = nullptr;
}

CMainFrame* get_main_frame()
{
  std::lock_guard<std::mutex> lock(g_gate_lock);
  return g_frame;
}

bool main_frame_post(const wxEvent& event)
{
  std::lock_guard<std::mutex> lock(g_gate_lock);
  if (!g_frame) return false;
  wxEvtHandler* handler = g_frame->get_event_handler();
  if (!handler) return false;
  // The queue takes ownership of the clone, so the caller's event may live on its stack.
  wxQueueEvent(handler, event.Clone());
  return true;
}

std::atomic<int>& connect_silence_counter() { return g_silence; }
