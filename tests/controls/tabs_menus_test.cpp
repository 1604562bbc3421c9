// Tab strip and menu arithmetic without a display: adding tabs, hit tests,
// menu geometry, check and radio state, the press and release rules.
#include "controls/menu.h"
#include "controls/menu_bar.h"
#include "controls/menu_owner.h"
#include "controls/tab_strip.h"

#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "scene/my_scene.h"
#include "scene/scene_bitmap.h"
#include "scene/scene_owner.h"
#include "scene/text_style.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(TabStrip, AddRefusesDuplicatePagesAndATwentyFirstTab)
{
  CTabStrip s;
  int page1 = 0, page2 = 0;
  EXPECT_EQ(s.add(&page1, "Tables"), 0);
  EXPECT_EQ(s.add(&page1, "Again"), -1);  // the same page twice
  EXPECT_EQ(s.add(nullptr, "No page"), 1);
  EXPECT_EQ(s.add(nullptr, "No page either"), 2);  // tabs without pages are never duplicates
  EXPECT_EQ(s.add(&page2, "Players"), 3);
  for (int i = 4; i < CTabStrip::kMaxTabs; ++i) EXPECT_EQ(s.add(nullptr, "t"), i);
  EXPECT_EQ(s.add(nullptr, "21st"), -1);
  EXPECT_EQ(s.count(), CTabStrip::kMaxTabs);
  EXPECT_EQ(s.selection(), -1);  // adding selects nothing by itself
  EXPECT_EQ(s.title(3), "Players");
  EXPECT_EQ(s.title(25), "");
  EXPECT_EQ(s.title(-1), "");
}

// A tab added without a page gets one later (the lobby makes the lists
// behind its other tabs after the first frame); a page another tab holds is
// refused.
TEST(TabStrip, APageGivenLaterBelongsToOneTabOnly)
{
  CTabStrip s;
  int page1 = 0, page2 = 0;
  ASSERT_EQ(s.add(nullptr, "Hold'em"), 0);
  ASSERT_EQ(s.add(nullptr, "Omaha"), 1);
  EXPECT_TRUE(s.set_page(1, &page1));
  EXPECT_EQ(s.tab(1)->page, &page1);
  EXPECT_FALSE(s.set_page(0, &page1));  // tab 1 holds it
  EXPECT_EQ(s.tab(0)->page, nullptr);
  EXPECT_EQ(s.add(&page1, "Again"), -1);
  EXPECT_TRUE(s.set_page(1, &page2));  // replaced: page 1 is free again
  EXPECT_TRUE(s.set_page(0, &page1));
  EXPECT_TRUE(s.set_page(0, nullptr));
  EXPECT_FALSE(s.set_page(2, &page1));
  EXPECT_FALSE(s.set_page(-1, nullptr));
  EXPECT_EQ(s.count(), 2);
}

TEST(TabStrip, HitTestGivesTheSharedBorderToTheLeftTab)
{
  CTabStrip s;
  s.add(nullptr, "a");
  s.add(nullptr, "b");
  s.add(nullptr, "c");
  s.set_width(0, 40);
  s.set_width(1, 60);
  s.set_width(2, 30);
  struct row_t {
    int x, tab;
  } rows[] = {{-1, -1}, {0, 0}, {39, 0}, {40, 0}, {41, 1}, {100, 1}, {101, 2}, {130, 2}, {131, -1}};
  for (const row_t& r : rows) EXPECT_EQ(s.hit_test(r.x), r.tab) << r.x;
  EXPECT_EQ(s.tab_x(2), 100);
  CTabStrip empty;
  EXPECT_EQ(empty.hit_test(0), -1);
}

// A window that is no window: a scene, the commands queued to it, the
// capture requests, and labels rendered 10 pixels wide per character and
// 13 high (so the geometry can be checked exactly).
class FakeMenuOwner : public CMenuOwner, public CSceneOwner {
public:
  FakeMenuOwner() : scene(this) {}
  CMyScene& menu_scene() override { return scene; }
  void queue_menu_command(int id) override { commands.push_back(id); }
  void capture_mouse() override
  {
    ++captures;
    held = true;
  }
  void release_mouse() override
  {
    ++releases;
    held = false;
  }
  void render_menu_text(CSceneBitmap* sprite, const wxString& text, text_style_t& style) override
  {
    CMyBitmap img, mask;
    img.create(10 * int(std::max<size_t>(1, text.length())), 13, true, 0);
    mask.create(img.width(), 13, true, 0);
    sprite->set_mybitmaps(img, mask, false, false, false);
    sprite->set_layer(LAYER_TEXT);
    texts[sprite] = text;
    italic[text] = style.italic;
  }
  void invalidate_rect(const wxRect&) override {}
  void start_scene_timer(int, int, bool) override {}
  void stop_scene_timer(int) override {}
  void post_show_done(int) override {}
  void hide_tooltip() override {}

  CMyScene scene;
  std::vector<int> commands;
  int captures = 0, releases = 0;
  bool held = false;
  std::map<const CSceneBitmap*, wxString> texts;
  std::map<wxString, bool> italic;
};

wxMouseEvent at(int x, int y)
{
  wxMouseEvent e(wxEVT_MOTION);
  e.SetPosition(wxPoint(x, y));
  return e;
}

class Menus : public ::testing::Test {
protected:
  void SetUp() override
  {
    ini_cache_clear();
    skin_set_dir(MORVASK_SKIN_DIR);
  }
  void TearDown() override { ini_cache_clear(); }
  FakeMenuOwner owner;
};

TEST_F(Menus, GeometryOfRowsSeparatorMarksAndFrame)
{
  CMyMenu m(nullptr, &owner);
  m.append(1, "Alpha");          // 50 px
  m.append_separator();
  m.append_check(2, "Beta bet", true);  // 80 px, the widest
  m.append_submenu(3, "Cee");
  EXPECT_EQ(m.count(), 4);
  EXPECT_EQ(m.item_width(), 80 + 30);
  // rows of 19: labels centred on them at x 13; the separator on the
  // boundary between the first and second row
  EXPECT_EQ(m.label_offset(0), wxPoint(13, 9 - 13 / 2));
  EXPECT_EQ(m.label_offset(1), wxPoint(3, 19));
  EXPECT_EQ(m.label_sprite(1)->width(), 110 - 6);
  EXPECT_EQ(m.label_sprite(1)->height(), 1);
  EXPECT_EQ(m.label_offset(2), wxPoint(13, 19 + 3));
  EXPECT_EQ(m.label_offset(3), wxPoint(13, 38 + 3));
  // the check mark left of b, an arrow right of c, nothing else
  ASSERT_TRUE(m.check_sprite(2));
  EXPECT_EQ(m.check_offset(2).x, 4);
  EXPECT_EQ(m.check_offset(2).y + m.check_sprite(2)->height() / 2, 19 + 3 + 13 / 2);
  EXPECT_FALSE(m.check_sprite(0));
  ASSERT_TRUE(m.arrow_sprite(3));
  EXPECT_EQ(m.arrow_offset(3).x, 110 - 5 - m.arrow_sprite(3)->width() - 2);
  EXPECT_FALSE(m.arrow_sprite(2));
  // the frame: item area plus its 5-pixel border
  EXPECT_EQ(m.frame_sprite()->width(), 110 + 5);
  EXPECT_EQ(m.frame_sprite()->height(), 3 * 19 + 5);
  EXPECT_EQ(m.highlight_sprite()->width(), 110 - 4);
  EXPECT_EQ(m.highlight_sprite()->height(), 15);
  // everything hidden until shown, menus above everything else
  EXPECT_FALSE(m.is_shown());
  EXPECT_FALSE(m.label_sprite(0)->is_visible());
  EXPECT_EQ(m.label_sprite(0)->layer(), LAYER_MENUS);
  EXPECT_EQ(m.frame_sprite()->layer(), LAYER_TEXT);
  EXPECT_EQ(m.hit_test(20, 20), -1);

  m.show_at(10, 20);
  EXPECT_EQ(m.frame_sprite()->rect(), wxRect(10, 20, 115, 62));
  EXPECT_EQ(m.label_sprite(2)->rect().GetPosition(), wxPoint(23, 42));
  EXPECT_TRUE(m.check_sprite(2)->is_visible());
  EXPECT_FALSE(m.highlight_sprite()->is_visible());
  struct row_t {
    int x, y, item;
  } rows[] = {
      {10, 20, 0},   {124, 20, 0},  // the right border counts as inside
      {125, 20, -1}, {9, 20, -1},   {10, 19, -1},
      {50, 38, 0},   {50, 39, 2},   // the separator takes no row
      {50, 58, 3},   {50, 77, -1},  // the bottom border is no row
  };
  for (const row_t& r : rows) EXPECT_EQ(m.hit_test(r.x, r.y), r.item) << r.x << "," << r.y;
  m.hide();
  EXPECT_FALSE(m.frame_sprite()->is_visible());
  EXPECT_EQ(m.hit_test(10, 20), -1);
}

// The default skin's frame keeps its edge on all four sides whatever the
// menu's size: a one-row submenu, the two submenu rows of a help menu, a
// long menu. An edge pixel is opaque and differs from the panel's middle.
TEST_F(Menus, FrameHasAllFourEdgesAtEverySize)
{
  for (int rows : {1, 2, 3, 4, 12}) {
    SCOPED_TRACE(rows);
    CMyMenu m(nullptr, &owner);
    for (int i = 0; i < rows; ++i) {
      if (rows == 2)
        m.append_submenu(-1, "Poker school");
      else
        m.append(100 + i, i == 0 ? "A rather long label" : "Item");
    }
    const CSceneBitmap* frame = m.frame_sprite();
    ASSERT_TRUE(frame);
    const wxImage& img = frame->image().image();
    const wxImage& mask = frame->mask().image();
    ASSERT_TRUE(img.IsOk() && mask.IsOk());
    const int w = m.item_width(), h = rows * kMenuRowHeight;
    ASSERT_EQ(img.GetSize(), wxSize(w + kMenuBorder, h + kMenuBorder));
    auto colour = [&](int x, int y) {
      return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
    };
    const wxColour panel = colour(w / 2, h / 2);
    struct edge_t {
      const char* side;
      int x, y;
    } edges[] = {{"top", w / 2, 0}, {"left", 0, h / 2}, {"bottom", w / 2, h}, {"right", w, h / 2}};
    for (const edge_t& e : edges) {
      EXPECT_LT(mask.GetRed(e.x, e.y), 60) << e.side << " edge is transparent";
      EXPECT_NE(colour(e.x, e.y), panel) << e.side << " edge missing";
    }
  }
}

TEST_F(Menus, CheckEnableAndLookupsReachIntoSubmenus)
{
  CMyMenu m(nullptr, &owner);
  m.append(1, "&Options");
  m.append_check(2, "b", true);
  m.append_submenu(3, "Rules && Help");
  m.append(4, "[c#FF0000red]");
  CMyMenu* sub = m.get_submenu(2);
  ASSERT_TRUE(sub);
  EXPECT_FALSE(m.get_submenu(0));
  EXPECT_FALSE(m.get_submenu(9));
  sub->append_check(31, "Sound", false);
  sub->append(32, "Deep");
  EXPECT_EQ(owner.texts[m.label_sprite(0)], "Options");
  EXPECT_EQ(owner.texts[m.label_sprite(2)], "Rules & Help");
  // a label is plain text, never mark-up
  EXPECT_NE(owner.texts[m.label_sprite(3)], "[c#FF0000red]");

  EXPECT_EQ(m.is_checked(2), 1);
  EXPECT_EQ(m.is_checked(1), 0);
  EXPECT_EQ(m.is_checked(3), 0);
  EXPECT_EQ(m.is_checked(99), -1);
  EXPECT_TRUE(m.check(2, false));
  EXPECT_EQ(m.is_checked(2), 0);
  EXPECT_FALSE(m.check_sprite(1));
  EXPECT_EQ(m.is_checked(31), 0);
  EXPECT_TRUE(m.check(31, true));
  EXPECT_EQ(m.is_checked(31), 1);
  EXPECT_TRUE(sub->check_sprite(0));
  EXPECT_TRUE(m.check(1, true));  // found, but a normal item has no check
  EXPECT_EQ(m.is_checked(1), 0);
  EXPECT_FALSE(m.check(99, true));
  EXPECT_FALSE(m.enable(99, false));
  // disabled: italic, transparency 80, and no longer checkable (a hidden
  // menu draws its labels when it is shown or its sprites are asked for)
  EXPECT_TRUE(m.enable(32, false));
  EXPECT_EQ(sub->label_sprite(1)->transparency(), 80);
  EXPECT_TRUE(owner.italic["Deep"]);
  EXPECT_EQ(m.label_sprite(0)->transparency(), 0);
  EXPECT_FALSE(owner.italic["Options"]);
  EXPECT_TRUE(m.enable(31, false));
  EXPECT_TRUE(m.check(31, false));
  EXPECT_EQ(m.is_checked(31), 1);
}

// A bar with one menu "Game" of three radio items, a disabled item, a
// check item and a submenu.
class MenuBar : public Menus {
protected:
  void SetUp() override
  {
    Menus::SetUp();
    bar = std::make_unique<CMyMenuBar>(&owner);
    bar->append("Aaaa");    // 40 px
    bar->append("Bbbbbb");  // 60 px
    bar->layout();
    CMyMenu* a = bar->get_menu(0);
    a->append_radio(11, "One", true);
    a->append_radio(12, "Two", false);
    a->append_radio(13, "Three", false);
    a->append(14, "Off");
    a->enable(14, false);
    a->append_check(15, "Sound", false);
    a->append_submenu(16, "More");
    a->get_submenu(5)->append(161, "Deep");
    bar->get_menu(1)->append_check(21, "Muck", true);
  }
  // Press and release at a point of the window.
  void click(int x, int y)
  {
    bar->OnLeftDown(at(x, y));
    bar->OnLeftUp(at(x, y));
  }
  // The middle of row r of the open menu.
  wxPoint row(int r) const { return wxPoint(20, 17 + 19 * r + 9); }
  std::unique_ptr<CMyMenuBar> bar;
};

TEST_F(MenuBar, HitTestOfTitles)
{
  struct row_t {
    int x, y, title;
  } rows[] = {{39, 0, 0}, {40, 15, 1}, {99, 0, 1}, {100, 0, -1}, {10, 16, -1}, {-1, 0, -1}, {10, -1, -1}};
  for (const row_t& r : rows) EXPECT_EQ(bar->hit_test(r.x, r.y), r.title) << r.x << "," << r.y;
  EXPECT_EQ(bar->title_rect(1), wxRect(40, 0, 60, 16));
  EXPECT_FALSE(bar->get_menu(2));
}

TEST_F(MenuBar, OpeningSwitchingAndClosingWithTheCapture)
{
  // hover without a menu open
  EXPECT_FALSE(bar->OnMouseMove(at(50, 5)));
  EXPECT_EQ(bar->hover_index(), 1);
  EXPECT_TRUE(bar->title_sprite(1, true)->is_visible());
  EXPECT_EQ(bar->title_sprite(1, true)->rect().GetPosition(), wxPoint(40, 0));
  EXPECT_FALSE(bar->OnMouseMove(at(300, 200)));
  EXPECT_EQ(bar->hover_index(), -1);
  EXPECT_FALSE(bar->title_sprite(1, true)->is_visible());

  // a press on A opens its menu one pixel below the strip, with the capture
  EXPECT_TRUE(bar->OnLeftDown(at(5, 5)));
  EXPECT_EQ(bar->open_index(), 0);
  EXPECT_EQ(bar->get_menu(0)->position(), wxPoint(0, 17));
  EXPECT_TRUE(bar->get_menu(0)->is_shown());
  EXPECT_EQ(owner.captures, 1);
  EXPECT_FALSE(bar->OnLeftUp(at(5, 5)));  // released on the title: nothing chosen
  // sliding onto B switches menus without a click, and keeps the capture
  EXPECT_TRUE(bar->OnMouseMove(at(45, 5)));
  EXPECT_EQ(bar->open_index(), 1);
  EXPECT_FALSE(bar->get_menu(0)->is_shown());
  EXPECT_EQ(bar->get_menu(1)->position(), wxPoint(40, 17));
  EXPECT_EQ(owner.captures, 1);
  EXPECT_EQ(bar->hover_index(), 1);
  // every move while open is consumed, even far away
  EXPECT_TRUE(bar->OnMouseMove(at(400, 300)));
  // a press on the open title keeps it open
  EXPECT_TRUE(bar->OnLeftDown(at(45, 5)));
  EXPECT_EQ(bar->open_index(), 1);
  bar->OnLeftUp(at(45, 5));
  // a press outside everything closes it, lets the mouse go and is passed on
  EXPECT_FALSE(bar->OnLeftDown(at(300, 200)));
  EXPECT_EQ(bar->open_index(), -1);
  EXPECT_FALSE(bar->get_menu(1)->is_shown());
  EXPECT_EQ(owner.releases, 1);
  EXPECT_FALSE(owner.held);
  EXPECT_TRUE(owner.commands.empty());
  // is_checked searches every menu
  EXPECT_EQ(bar->is_checked(21), 1);
  EXPECT_EQ(bar->is_checked(15), 0);
  EXPECT_EQ(bar->is_checked(999), -1);
  EXPECT_TRUE(bar->check(21, false));
  EXPECT_EQ(bar->is_checked(21), 0);
}

TEST_F(MenuBar, ChoosingItems)
{
  CMyMenu* a = bar->get_menu(0);
  // the second radio item: checked alone, its id sent, the menu closed
  click(5, 5);
  bar->OnMouseMove(at(row(1).x, row(1).y));
  EXPECT_EQ(a->highlighted(), 1);
  EXPECT_EQ(a->highlight_sprite()->rect().GetPosition(), wxPoint(2, 17 + 19 + 2));
  click(row(1).x, row(1).y);
  EXPECT_EQ(owner.commands, (std::vector<int>{12}));
  EXPECT_EQ(bar->is_checked(11), 0);
  EXPECT_EQ(bar->is_checked(12), 1);
  EXPECT_EQ(bar->is_checked(13), 0);
  EXPECT_EQ(bar->open_index(), -1);
  EXPECT_FALSE(a->is_shown());
  EXPECT_FALSE(a->check_sprite(1)->is_visible());
  EXPECT_EQ(owner.releases, 1);

  // a disabled item: nothing sent, the menu stays open
  click(5, 5);
  click(row(3).x, row(3).y);
  EXPECT_EQ(owner.commands.size(), 1u);
  EXPECT_TRUE(a->is_shown());
  // pressed on one row, released on another: nothing
  bar->OnLeftDown(at(row(0).x, row(0).y));
  EXPECT_TRUE(bar->OnLeftUp(at(row(2).x, row(2).y)));
  EXPECT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(bar->is_checked(12), 1);
  // a check item toggles and is sent
  click(row(4).x, row(4).y);
  EXPECT_EQ(owner.commands.back(), 15);
  EXPECT_EQ(bar->is_checked(15), 1);

  // the submenu opens on hover, overlapping the frame by 3 pixels, beside
  // its item's label; its item is chosen like any other
  click(5, 5);
  bar->OnMouseMove(at(row(5).x, row(5).y));
  CMyMenu* sub = a->open_submenu();
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->position().x, a->frame_sprite()->rect().GetRight() + 1 - 3);
  EXPECT_EQ(sub->position().y, a->label_sprite(5)->rect().y);
  const wxPoint deep(sub->position().x + 20, sub->position().y + 9);
  EXPECT_TRUE(bar->OnMouseMove(at(deep.x, deep.y)));
  EXPECT_EQ(sub->highlighted(), 0);
  EXPECT_EQ(a->open_submenu(), sub);  // leaving the menu keeps the submenu open
  click(deep.x, deep.y);
  EXPECT_EQ(owner.commands.back(), 161);
  EXPECT_FALSE(sub->is_shown());
  EXPECT_FALSE(a->is_shown());
  EXPECT_EQ(bar->open_index(), -1);
}

TEST_F(MenuBar, ChangesWhileOpenKeepTheMenuOnScreen)
{
  click(5, 5);
  CMyMenu* a = bar->get_menu(0);
  ASSERT_TRUE(a->is_shown());
  // the lobby changes an item while the menu is open (a server record)
  EXPECT_TRUE(bar->enable(14, true));
  EXPECT_TRUE(a->is_shown());
  EXPECT_TRUE(a->frame_sprite()->is_visible());
  EXPECT_TRUE(a->label_sprite(3)->is_visible());
  EXPECT_EQ(a->hit_test(row(3).x, row(3).y), 3);
  click(row(3).x, row(3).y);
  EXPECT_EQ(owner.commands, (std::vector<int>{14}));
}

TEST_F(MenuBar, CaptureLossAndClearingCloseTheMenu)
{
  click(5, 5);
  ASSERT_EQ(bar->open_index(), 0);
  // the system took the mouse: closed, nothing released
  bar->capture_lost();
  EXPECT_EQ(bar->open_index(), -1);
  EXPECT_FALSE(bar->get_menu(0)->is_shown());
  EXPECT_EQ(owner.releases, 0);
  // cleared (or destroyed) while open: the capture is let go
  click(5, 5);
  EXPECT_EQ(owner.captures, 2);
  bar->clear();
  EXPECT_EQ(owner.releases, 1);
  EXPECT_EQ(bar->count(), 0);
  EXPECT_FALSE(bar->OnLeftDown(at(5, 5)));
  EXPECT_EQ(bar->is_checked(21), -1);
}

TEST(MenuLabels, Ampersands)
{
  struct row_t {
    const char* in;
    const char* out;
  } rows[] = {{"&Options", "Options"}, {"Rules && Help", "Rules & Help"}, {"a&", "a"}, {"&&&x", "&x"}, {"", ""}};
  for (const row_t& r : rows) EXPECT_EQ(strip_ampersands(r.in), r.out) << r.in;
}

}  // namespace
