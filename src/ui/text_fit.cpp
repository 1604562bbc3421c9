/*
 * Holds one process-wide observer and hands it each reported cut; with no observer set, a report
 * is dropped.
 */
#include "ui/text_fit.h"

#include <utility>

namespace {

std::function<void(const text_cut_t&)>& observer()
{
  // Built on first use, whatever the static initialisation order.
  static std::function<void(const text_cut_t&)> o;
  return o;
}

}  // namespace

std::function<void(const text_cut_t&)> set_text_cut_observer(std::function<void(const text_cut_t&)> o)
{
  return std::exchange(observer(), std::move(o));
}

bool text_cut_observed() { return bool(observer()); }

void report_text_cut(const text_cut_t& cut)
{
  if (observer()) observer()(cut);
}
