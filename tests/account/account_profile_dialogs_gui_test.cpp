// The account dialogs on real windows under the test display, with a lobby
// that records what they send and answers their boxes: the profile change
// from typed fields to record 1113 and its two answers, the forgotten
// password's entries, the activation resend through a failed send, a
// dropped link and both answers, the birth date dialog that cannot be
// closed, and the player picture from a file to the framed result.
#include "account/dlg_change_profile.h"
#include "account/dlg_dob.h"
#include "account/dlg_forgot.h"
#include "account/dlg_resend.h"
#include "account/dlg_user_pict.h"
#include "account/pict_frame.h"
#include "app/language.h"
#include "app/settings.h"
#include "common/ini_cache.h"
#include "common/skin_path.h"
#include "controls/combo_box.h"
#include "controls/image_button.h"
#include "controls/text_ctrl.h"
#include "net/events.h"
#include "net/msg_ids.h"
#include "scene/scene_bitmap.h"
#include "support/account_dialog_fixture.h"
#include "support/gui_app.h"
#include "support/screenshot.h"
#include "support/temp_dir.h"
#include "ui/dialog_ini.h"
#include "ui/modal_stack.h"
#include "ui/record_routing.h"
#include "ui/skin_images.h"
#include "ui/skin_rep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FakeHost : public CAccountHost, public DialogRecorder {
public:
  wxString login_name() const override { return "ana77"; }
  wxString email() const override { return address; }
  void set_email(const wxString& a) override { emails.push_back(a); }
  int32_t server_time() const override { return 1215000000; }  // July 2008
  bool send(const tableEventIn& h, const std::vector<uint8_t>& payload) override { return record_send(h, payload); }
  int message_box(CMyBase*, const wxString& text, const wxString& caption, int style) override
  {
    record_box(text, caption, style);
    return wxID_OK;  // the account dialogs ask no questions
  }

  wxString address = "ana@example.com";
  std::vector<wxString> emails;
};

void click(wxWindow* dialog, int id)
{
  wxCommandEvent e(wxEVT_BUTTON, id);
  dialog->GetEventHandler()->ProcessEvent(e);
}

// A server record as the lobby's dispatcher hands it to the waiting dialog.
void answer(int msg, int32_t word1)
{
  tableEventOut h{};
  h.w[0] = msg;
  h.w[1] = word1;
  wxServerEvent e(h, nullptr, 0);
  CDlgBase* waiter = find_waiter(msg);
  ASSERT_NE(waiter, nullptr) << msg;
  waiter->GetEventHandler()->ProcessEvent(e);
}

bool selected_all(CMyTextCtrl* t)
{
  const int a = std::min(t->edit().sel_start(), t->edit().sel_end());
  const int b = std::max(t->edit().sel_start(), t->edit().sel_end());
  return t->edit().has_selection() && a == 0 && b == int(t->get_value().length());
}

class ProfileDialogs : public AccountDialogFixture {
protected:
  FakeHost host;
};

TEST_F(ProfileDialogs, ProfileChangeSendsTheRecordAndEndsOnSuccess)
{
  settings_set("last_password", "remembered", "registry");
  auto* dlg = new CDlgChangeProfile(nullptr, cause_t::player, host);
  dlg->Show();
  pump_events();
  CMyTextCtrl* current = dlg->field(profile_field::current_password);
  CMyTextCtrl* email = dlg->field(profile_field::email);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(email->get_value(), "ana@example.com");
  EXPECT_FALSE(email->IsEnabled());
  EXPECT_TRUE(current->is_password());

  // A check failure: the box, the field's text selected, nothing sent.
  current->set_value("old pw1");
  dlg->field(profile_field::new_password)->set_value("abcdef");
  dlg->confirmation_field()->set_value("abcdef");
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "The new password must contain at least one numeric character!");
  EXPECT_TRUE(selected_all(dlg->field(profile_field::new_password)));
  EXPECT_TRUE(host.sent.empty());

  // A send that fails says so and keeps the dialog as it was.
  dlg->field(profile_field::new_password)->set_value("n3wpass");
  dlg->confirmation_field()->set_value("n3wpass");
  host.connected = false;
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "Not connected. Nothing was sent.");
  EXPECT_EQ(dlg->pending(), 0);
  host.connected = true;

  pump_events();
  ASSERT_TRUE(save_window_screenshot(dlg, "account_profile_dialog"));
  click(dlg, wxID_OK);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].header.w[0], MSG_CHANGE_PROFILE);
  ASSERT_EQ(host.sent[0].payload.size(), 212u);
  EXPECT_EQ(host.sent[0].payload.substr(0, 12), std::string("\x05\0\0\0old pw1\0", 12));
  EXPECT_EQ(host.sent[0].payload.substr(179, 8), std::string("n3wpass\0", 8));

  // Refused: the box, the current password selected, still open.
  answer(MSG_CHANGE_PROFILE, 0);
  EXPECT_EQ(host.last_box(), "Account info change failed.\nPlease go over the values again!");
  EXPECT_TRUE(selected_all(current));
  EXPECT_EQ(dlg->end_code(), 0);
  // An answer nobody asked for changes nothing.
  answer(MSG_CHANGE_PROFILE, 1);
  EXPECT_EQ(dlg->end_code(), 0);

  click(dlg, wxID_OK);
  answer(MSG_CHANGE_PROFILE, 1);
  EXPECT_EQ(host.boxes.back().caption, "Account Change");
  EXPECT_EQ(dlg->end_code(), wxID_OK);
  EXPECT_EQ(settings_get("last_password", "registry"), "");
  EXPECT_EQ(host.emails, (std::vector<wxString>{"ana@example.com"}));
  dlg->Destroy();
  pump_events();
  EXPECT_EQ(find_waiter(MSG_CHANGE_PROFILE), nullptr);
}

TEST_F(ProfileDialogs, ForgotPasswordKeepsTheEntriesAsTyped)
{
  auto* dlg = new CDlgForgot(nullptr, cause_t::player, host);
  dlg->Show();
  pump_events();
  dlg->field(forgot_field::name)->set_value("ab");
  dlg->field(forgot_field::email)->set_value("nothing");
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "Player names must have at least 3 characters!");
  EXPECT_TRUE(selected_all(dlg->field(forgot_field::name)));
  dlg->field(forgot_field::name)->set_value(" ana ");
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "You must enter a valid e-mail address!");
  EXPECT_TRUE(selected_all(dlg->field(forgot_field::email)));
  EXPECT_EQ(dlg->end_code(), 0);
  dlg->field(forgot_field::email)->set_value("ana@example.com");
  click(dlg, wxID_OK);
  EXPECT_EQ(dlg->end_code(), wxID_OK);
  EXPECT_EQ(dlg->get_name(), " ana ");
  EXPECT_EQ(dlg->get_email(), "ana@example.com");
  EXPECT_TRUE(host.sent.empty());  // the lobby sends
  dlg->Destroy();
}

TEST_F(ProfileDialogs, ResendWaitsForItsAnswerAndIsUsableAgainWhenNoneCanCome)
{
  auto* dlg = new CDlgResend(nullptr, cause_t::player, host);
  dlg->Show();
  pump_events();
  CMyTextCtrl* email = dlg->email_field();
  email->set_value(" nobody@example.com\t");

  host.connected = false;
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "Not connected. Nothing was sent.");
  EXPECT_FALSE(dlg->waiting());
  EXPECT_TRUE(dlg->IsEnabled());
  host.connected = true;

  click(dlg, wxID_OK);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].header.w[0], MSG_RESEND_ACTIVATION);
  EXPECT_EQ(host.sent[0].payload, std::string("nobody@example.com\0", 19));
  EXPECT_TRUE(dlg->waiting());
  EXPECT_FALSE(dlg->IsEnabled());

  // The link drops: the lobby tells every waiting dialog.
  for (CDlgBase* waiting : waiting_dialogs()) {
    wxPokerEvent lost(POKER_EVT_DISCONNECTED);
    waiting->GetEventHandler()->ProcessEvent(lost);
  }
  EXPECT_FALSE(dlg->waiting());
  EXPECT_TRUE(dlg->IsEnabled());

  click(dlg, wxID_OK);
  answer(MSG_RESEND_ACTIVATION, 0);
  EXPECT_EQ(host.last_box(), "We couldn't find this email address in our database!");
  EXPECT_TRUE(dlg->IsEnabled());
  EXPECT_TRUE(selected_all(email));
  EXPECT_EQ(dlg->end_code(), 0);

  email->set_value("  ana@example.com ");
  click(dlg, wxID_OK);
  answer(MSG_RESEND_ACTIVATION, 1);
  EXPECT_EQ(host.last_box(), "We have successfully resent your activation code to '  ana@example.com '.");
  EXPECT_EQ(dlg->end_code(), wxID_OK);
  dlg->Destroy();
  pump_events();
  EXPECT_EQ(find_waiter(MSG_RESEND_ACTIVATION), nullptr);
}

TEST_F(ProfileDialogs, BirthDateCannotBeDismissedAndChecksInOrder)
{
  auto* dlg = new CDlgDOB(nullptr, cause_t::player, host);
  dlg->Show();
  pump_events();
  ASSERT_EQ(dlg->year_list()->get_count(), 90);
  EXPECT_EQ(dlg->year_list()->get_string(0), "1990");
  EXPECT_EQ(dlg->day_list()->get_count(), 31);
  EXPECT_EQ(dlg->year_list()->get_selection(), -1);
  EXPECT_FALSE(dlg->cancel_button()->IsEnabled());

  // Neither the close box nor Escape ends it.
  dlg->Close();
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  dlg->GetEventHandler()->ProcessEvent(escape);
  pump_events();
  EXPECT_EQ(dlg->end_code(), 0);
  EXPECT_TRUE(dlg->IsShown());

  dlg->year_list()->set_selection(dlg->year_list()->find_string("1980"));
  dlg->month_list()->set_selection(6);
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "Please select your birth date!");
  dlg->day_list()->set_selection(2);
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "Please enter your phone number!");
  dlg->phone_field()->set_value("0721555");
  click(dlg, wxID_OK);
  EXPECT_EQ(host.last_box(), "You must confirm the correctness of your data!");
  EXPECT_EQ(dlg->end_code(), 0);
  EXPECT_TRUE(dlg->birth_date.empty());
  dlg->confirm_box()->set_checked(true, false);
  click(dlg, wxID_OK);
  EXPECT_EQ(dlg->end_code(), wxID_OK);
  EXPECT_EQ(dlg->birth_date, "1980-7-3");
  EXPECT_EQ(dlg->phone, "0721555");
  dlg->Destroy();
}

// Writes a picture: left half red, right half blue.
wxString write_picture(const TempDir& dir, const char* name, int w, int h, wxBitmapType type)
{
  wxImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetRGB(x, y, x < w / 2 ? 220 : 30, 40, x < w / 2 ? 30 : 220);
  const wxString path = dir.file(name);
  image.SaveFile(path, type);
  return path;
}

TEST_F(ProfileDialogs, PicturePickedFramedAndCutToTheTableSize)
{
  // Three times the crop area's width: the table's picture frame (the state
  // mask) shrinks by three into a first frame under 15 pixels.
  const wxString big = write_picture(dir, "big.bmp", 960, 480, wxBITMAP_TYPE_BMP);
  wxString answer_path = big;
  int asked = 0;
  auto* dlg = new CDlgUserPict(nullptr, cause_t::player, host, [&](wxWindow*) {
    ++asked;
    return answer_path;
  });
  dlg->Show();
  pump_events();
  EXPECT_EQ(asked, 1);  // the selector opens as the dialog comes up
  ASSERT_NE(dlg->picture_sprite(), nullptr);
  const wxRect area = dlg->crop_area();
  ASSERT_GT(area.width, 0);
  CSceneBitmap* pict = dlg->picture_sprite();
  EXPECT_EQ(pict->width(), area.width);  // 960 x 480 into 320 x 300: the width decides
  EXPECT_EQ(pict->height(), area.width / 2);
  EXPECT_EQ(pict->y(), area.y + (area.height - pict->height()) / 2);

  const wxSize table = skin_get_statemask(false).GetSize();
  ASSERT_TRUE(dlg->result().IsOk());
  EXPECT_EQ(dlg->result().GetSize(), table);
  ASSERT_NE(dlg->frame_sprite(), nullptr);
  EXPECT_EQ(dlg->frame().GetPosition(), wxPoint(0, 0));

  auto mouse = [&](wxEventType type, wxPoint at, bool ctrl = false) {
    wxMouseEvent e(type);
    e.SetPosition(at);
    e.SetControlDown(ctrl);
    e.SetEventObject(dlg);
    dlg->GetEventHandler()->ProcessEvent(e);
  };
  // The plate scaled with the picture makes a frame lower than 15: it
  // cannot move until a resize brings both sides to 15.
  const wxRect first = dlg->frame();
  ASSERT_LT(first.height, kMinFrameSide);
  CSceneBitmap* frame = dlg->frame_sprite();
  wxPoint p(frame->x() + frame->width() / 2, frame->y() + frame->height() / 2);
  mouse(wxEVT_LEFT_DOWN, p);
  EXPECT_TRUE(dlg->dragging());
  mouse(wxEVT_MOTION, p + wxPoint(5, 0));
  mouse(wxEVT_LEFT_UP, p + wxPoint(5, 0));
  EXPECT_FALSE(dlg->dragging());
  EXPECT_EQ(dlg->frame(), first);

  // The bottom-right corner, aspect locked, outwards: the proportions of
  // the press hold.
  wxPoint corner(frame->x() + frame->width() - 2, frame->y() + frame->height() - 2);
  mouse(wxEVT_LEFT_DOWN, corner);
  mouse(wxEVT_MOTION, corner + wxPoint(first.width, 0));
  mouse(wxEVT_LEFT_UP, corner);
  const wxRect grown = dlg->frame();
  EXPECT_GT(grown.width, first.width);
  EXPECT_GE(grown.height, kMinFrameSide);
  EXPECT_NEAR(double(grown.height) * first.width / first.height, grown.width, 5.0);
  // With Ctrl the height follows the pointer on its own (the dragged edges
  // go to the pointer, two pixels inside the corner at the press).
  frame = dlg->frame_sprite();
  corner = wxPoint(frame->x() + frame->width() - 2, frame->y() + frame->height() - 2);
  mouse(wxEVT_LEFT_DOWN, corner);
  mouse(wxEVT_MOTION, corner + wxPoint(0, 20), true);
  mouse(wxEVT_LEFT_UP, corner);
  EXPECT_EQ(dlg->frame().width, grown.width - 2);
  EXPECT_EQ(dlg->frame().height, grown.height + 18);

  // Dragging the frame's middle to the right half moves it there: the
  // result turns blue.
  frame = dlg->frame_sprite();
  p = wxPoint(frame->x() + frame->width() / 2, frame->y() + frame->height() / 2);
  mouse(wxEVT_LEFT_DOWN, p);
  const int step = std::min(frame->width(), frame->height()) - 1;
  for (int i = 0; i < 200 && dlg->frame().x + dlg->frame().width < pict->width() - step; ++i) {
    p.x += step;
    mouse(wxEVT_MOTION, p);
  }
  const wxRect moved = dlg->frame();
  mouse(wxEVT_MOTION, wxPoint(p.x - 1000, p.y));  // one jump too far: ignored
  mouse(wxEVT_LEFT_UP, p);
  EXPECT_EQ(dlg->frame(), moved);
  EXPECT_GT(moved.x, pict->width() / 2);
  EXPECT_GT(dlg->result().GetBlue(table.x / 2, table.y / 2), 150);
  EXPECT_EQ(dlg->result().GetSize(), table);
  const wxRect after = moved;
  // The preview lies under the seat plate, which lets it through where the
  // table shows the picture: the composed window is blue there.
  ASSERT_NE(dlg->preview_sprite(), nullptr);
  ASSERT_NE(dlg->plate_sprite(), nullptr);
  EXPECT_LT(dlg->preview_sprite()->layer(), dlg->plate_sprite()->layer());
  pump_events();
  const wxImage& composed = dlg->get_scene().screen().image();
  const wxPoint centre(dlg->preview_sprite()->x() + dlg->preview_sprite()->width() / 2,
                       dlg->preview_sprite()->y() + dlg->preview_sprite()->height() / 2);
  EXPECT_GT(composed.GetBlue(centre.x, centre.y), 150);
  EXPECT_LT(composed.GetRed(centre.x, centre.y), 100);
  ASSERT_TRUE(save_window_screenshot(dlg, "account_picture_dialog"));

  // Refused files leave the picture as it was.
  host.boxes.clear();
  dlg->load_picture(write_picture(dir, "thin.bmp", 29, 100, wxBITMAP_TYPE_BMP));
  EXPECT_EQ(host.last_box(), "Image must be at least 30x30!");
  dlg->load_picture(dir.file("missing.bmp"));
  EXPECT_EQ(host.last_box(), "Error opening " + dir.file("missing.bmp"));
  EXPECT_EQ(dlg->frame(), after);
  // A very thin picture is taken without trouble.
  dlg->load_picture(write_picture(dir, "tall.bmp", 30, 3000, wxBITMAP_TYPE_BMP));
  EXPECT_EQ(dlg->picture_sprite()->width(), 3);
  EXPECT_TRUE(dlg->result().IsOk());
  EXPECT_EQ(dlg->result().GetSize(), table);
  dlg->load_picture(write_picture(dir, "small.bmp", 30, 30, wxBITMAP_TYPE_BMP));
  EXPECT_EQ(dlg->picture_sprite()->width(), 30);  // fits: kept and centred
  EXPECT_EQ(dlg->picture_sprite()->x(), area.x + (area.width - 30) / 2);
  click(dlg, wxID_OK);
  EXPECT_EQ(dlg->end_code(), wxID_OK);
  dlg->Destroy();
}

TEST_F(ProfileDialogs, PictureDialogWithoutAPictureEndsEmpty)
{
  auto* dlg = new CDlgUserPict(nullptr, cause_t::player, host, [](wxWindow*) { return wxString(); });
  dlg->Show();
  pump_events();
  EXPECT_EQ(dlg->picture_sprite(), nullptr);
  EXPECT_FALSE(dlg->set_frame(10, 10, 20, 20));
  click(dlg, wxID_OK);
  EXPECT_EQ(dlg->end_code(), wxID_OK);
  EXPECT_FALSE(dlg->result().IsOk());
  dlg->Destroy();
}

// In every language the picture dialog's texts stay inside the window and
// clear its buttons: the note under the crop area wraps to two lines in
// German and Bulgarian and must still end above the button row.
TEST_F(ProfileDialogs, PictureDialogTextsClearItsButtonsInEveryLanguage)
{
  for (const char* lang : {"en", "ro", "hu", "de", "bg"}) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(set_language(lang));
    auto* dlg = new CDlgUserPict(nullptr, cause_t::player, host, [](wxWindow*) { return wxString(); });
    dlg->Show();
    pump_events();
    const wxSize client = dlg->GetClientSize();
    std::vector<wxRect> buttons;
    for (int id : {201, int(wxID_OK), int(wxID_CANCEL)}) {
      wxWindow* b = dlg->FindWindow(id);
      ASSERT_NE(b, nullptr) << id;
      buttons.push_back(b->GetRect());
    }
    for (int i = 0; i < 3; ++i) {
      CSceneBitmap* t = dlg->text_sprite(i);
      ASSERT_NE(t, nullptr) << i;
      const wxRect r = t->rect();
      EXPECT_TRUE(wxRect(client).Contains(r)) << i << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      for (const wxRect& b : buttons)
        EXPECT_FALSE(r.Intersects(b)) << "text " << i << " (" << r.y << ".." << r.GetBottom() << ") over a button at "
                                      << b.y;
      EXPECT_FALSE(r.Intersects(dlg->crop_area())) << i;
    }
    dlg->Refresh();
    dlg->Update();
    pump_events();
    EXPECT_TRUE(save_window_screenshot(dlg, std::string("label_fit_picture_dialog_") + lang));
    click(dlg, wxID_CANCEL);
    dlg->Destroy();
    pump_events();
  }
}

}  // namespace
