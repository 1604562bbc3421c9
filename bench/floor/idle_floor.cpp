// The least a toolkit program showing a seconds countdown costs: a window
// that wakes once a second and repaints one digit's rectangle, and nothing
// else. bench/client_idle.py measures it beside the client (--floor), as
// the reference below which no lobby with a running clock can idle.
#include <wx/wx.h>

namespace {

class CFloorFrame : public wxFrame {
public:
  CFloorFrame() : wxFrame(nullptr, wxID_ANY, "idle floor", wxDefaultPosition, wxSize(1000, 700)), m_timer(this)
  {
    // Given outright, as the client's windows do: a paint then does not ask
    // the theme for them.
    SetFont(wxFont(wxFontInfo(10)));
    SetForegroundColour(*wxWHITE);
    SetBackgroundColour(*wxBLACK);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(kDigit);
      dc.DrawText(wxString::Format("%d", m_seconds % 10), kDigit.GetPosition());
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      ++m_seconds;
      RefreshRect(kDigit, false);
    });
    m_timer.Start(1000);
  }

private:
  static inline const wxRect kDigit{640, 118, 9, 14};
  wxTimer m_timer;
  int m_seconds = 0;
};

class CFloorApp : public wxApp {
public:
  bool OnInit() override
  {
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    (new CFloorFrame)->Show();
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(CFloorApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
