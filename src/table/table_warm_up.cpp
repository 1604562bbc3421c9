#include "table/table_warm_up.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/image_button.h"
#include "controls/scroll_bar.h"
#include "platform/monotonic_clock.h"
#include "platform/paint_surface.h"
#include "platform/quiet_timer.h"
#include "scene/image_cache.h"
#include "scene/picture_size.h"
#include "scene/scene_bitmap.h"
#include "scene/spare_pixels.h"
#include "table/table_info.h"
#include "table/table_state.h"
#include "table/table_window.h"
#include "ui/render_text.h"
#include "ui/skin_images.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The skin file of a table window in its normal size.
const wxString kSkinIni = "skin.ini";

// The characters most texts of a table are made of: shaped once in each
// font, their glyphs are in the toolkit's caches when the table draws. In
// three parts, each one piece of work (a font's first glyphs cost most).
const wxString kSamples[] = {"0123456789 $,.:#/-()", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"};

void preload_file(const wxString& file)
{
  CMyBitmap image, mask;
  image_cache_peek(skin_get_path(file), wxString(), image, mask);
}

// Renders `text` in the style `name` into a sprite that is thrown away.
void shape_style(const wxString& name, const wxString& text)
{
  text_style_t style(name);
  auto* sprite = new CSceneBitmap(nullptr);
  render_text(sprite, false, text, style);
  sprite->release();
}

// The seats' name lines: their face, size and weight from the skin.
void shape_name_tag(int tag, const wxString& text)
{
  const wxString t = wxString::Format("nametag%d_", tag + 1);
  const int size = ini_get_int("table", t + "fontsize", kSkinIni, 0);
  const int style = ini_get_int("table", t + "style", kSkinIni, 0);
  const wxString face = ini_get_string("table", "nametag_face", kSkinIni);
  auto* sprite = new CSceneBitmap(nullptr);
  initialize_text(sprite, text, *wxWHITE, face.empty() ? wxString("Arial") : face, size > 0 ? size : 12,
                  (style & 1) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, (style & 2) != 0);
  sprite->release();
}

// The size most table backdrops have (the picture of every table window
// of their seat counts).
wxSize backdrop_size()
{
  std::map<std::pair<int, int>, int> counts;
  for (int seats = 2; seats <= kMaxSeats; ++seats) {
    const wxSize s = picture_file_size(skin_get_path(wxString::Format("table_%d.jpg", seats)));
    if (s.x > 0 && s.y > 0) ++counts[{s.x, s.y}];
  }
  std::pair<int, int> best{0, 0};
  int most = 0;
  for (const auto& [size, n] : counts)
    if (n > most) {
      most = n;
      best = size;
    }
  return wxSize(best.first, best.second);
}

}  // namespace

CTableWarmUp::CTableWarmUp() : m_timer(std::make_unique<CQuietTimer>([this] { run_slice(); }))
{
  // In the order a window opening needs them: its buttons, the raise group,
  // the chat box, the seats, the texts.
  for (const auto& [style, kind] : table_button_styles())
    m_pieces.push_back([style = style, kind = kind] { preload_button_picture(kSkinIni, style, kind); });
  m_pieces.push_back([] { preload_button_picture(kSkinIni, "combo", 0); });
  m_pieces.push_back([] { preload_scroll_bar_pictures(kSkinIni, "raise", false); });
  m_pieces.push_back([] { preload_scroll_bar_pictures(kSkinIni, wxString(), true); });  // the chat box's
  for (const char* file : {"slider_back.png", "listbox_back.png", "textctrl.png", "resize.png"})
    m_pieces.push_back([file] { preload_file(file); });
  // The seat plates (the first use decodes them), the state plates in the
  // current language.
  m_pieces.push_back([] {
    skin_get_statemask(false);
    skin_get_rect(false);
    skin_get_rectmask(false);
  });
  m_pieces.push_back([] {
    skin_get_flash(false);
    skin_get_flashmask(false);
    skin_get_dealerchip(false);
    skin_get_dealermask(false);
  });
  m_pieces.push_back([] {
    for (int state = 0; state < 16; ++state) skin_get_state(false, state);
  });
  // The memory of the window's picture: its backdrop's copy and the
  // surface its paints copy from, touched now (see scene/spare_pixels.h).
  m_pieces.push_back([this] { m_backdrop = backdrop_size(); });
  m_pieces.push_back([this] {
    if (m_backdrop.x > 0) keep_spare_pixels(size_t(m_backdrop.x) * size_t(m_backdrop.y) * 3);
  });
  m_pieces.push_back([this] {
    if (m_backdrop.x > 0) keep_spare_paint_surface(m_backdrop.x, m_backdrop.y);
  });
  // Texts in the current language and the sample's parts in every font.
  m_pieces.push_back([] { shape_style("handids", hand_ids_text(123456789, 123456780)); });
  m_pieces.push_back([] { shape_style("pot", total_pot_text(1234567, false)); });
  for (const wxString& sample : kSamples) {
    for (int tag : {0, 1}) m_pieces.push_back([tag, sample] { shape_name_tag(tag, sample); });
    m_pieces.push_back([sample] { shape_style("handids", sample + "\n[b" + sample + "]"); });
    for (const char* name : {"pot", "table", "chathere", "frontmoney"})
      m_pieces.push_back([name, sample] { shape_style(name, sample); });
  }
}

CTableWarmUp::~CTableWarmUp() = default;

void CTableWarmUp::start(int delay_ms)
{
  m_next = 0;
  m_slices = 0;
  m_longest_slice_us = 0;
  m_timer->start_once(std::max(delay_ms, 1));
}

void CTableWarmUp::stop() { m_timer->stop(); }

bool CTableWarmUp::running() const { return m_timer->running(); }

void CTableWarmUp::run_slice()
{
  const int64_t start = monotonic_us();
  ++m_slices;
  int64_t took = 0;
  while (m_next < m_pieces.size()) {
    m_pieces[m_next++]();
    took = monotonic_us() - start;
    if (took >= kSliceUs) break;
  }
  m_longest_slice_us = std::max(m_longest_slice_us, took);
  // The rest on a later turn, after the input and paints that wait.
  if (m_next < m_pieces.size()) {
    m_timer->start_soon();
    return;
  }
  if (m_done) m_done();
}
