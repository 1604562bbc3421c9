/*
 * Checks that poker and server events own their data: clones, copies and assigned events hold
 * separate blobs or payloads, while an attached object is shared and lives until the last event
 * holding it is gone. Later tests send events through wx, either queued from another thread and
 * drained by hand or processed directly, and look at which handlers ran. The last test posts
 * through the main-frame gate, which accepts events only while a FakeMainFrame exists.
 */
#include "net/events.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <cstring>
#include <memory>
#include <thread>

#include "support/fake_main_frame.h"
#include "net/main_frame.h"

namespace {

// The words run from 100 to 107, so w[7] == 107 shows that a header was really copied; a default
// event has 0 in w[0].
tableEventOut sample_header()
{
  tableEventOut h;
  for (int i = 0; i < 8; ++i) h.w[i] = 100 + i;
  return h;
}

TEST(PokerEvent, CopiesOwnIndependentBlobs)
{
  wxPokerEvent a(POKER_EVT_BROADCAST);
  a.set_value(7);
  a.set_data(42);
  // Six bytes: the five letters and the terminating zero, which lets the checks below read the
  // blob as a C string.
  a.resize_blob(6);
  std::memcpy(a.get_blob(), "hello", 6);
  a.set_pending(true);
  // Needs 33 bits: a copy that narrowed the value to 32 would come out as 1.
  a.set_handover(0x100000001ull);

  std::unique_ptr<wxPokerEvent> clone(static_cast<wxPokerEvent*>(a.Clone()));
  wxPokerEvent copy(a);
  wxPokerEvent assigned(POKER_EVT_TIMER);
  // Gives the target a blob of its own, so the assignment has to replace 3 old bytes with 6 new
  // ones, not just fill an empty event.
  assigned.resize_blob(3);
  assigned = a;

  for (const wxPokerEvent* e : {clone.get(), &copy, &assigned}) {
    EXPECT_EQ(e->get_code(), POKER_EVT_BROADCAST);
    EXPECT_EQ(e->GetEventType(), wxEVT_POKER);
    EXPECT_EQ(e->get_value(), 7);
    EXPECT_EQ(e->get_data(), 42);
    EXPECT_TRUE(e->is_pending());
    EXPECT_EQ(e->get_handover(), 0x100000001ull);
    ASSERT_EQ(e->get_blob_size(), 6);
    EXPECT_NE(e->get_blob(), a.get_blob());
    EXPECT_STREQ(e->get_blob(), "hello");
  }
  // Changing and then dropping the original leaves the copies intact.
  a.get_blob()[0] = 'J';
  a.resize_blob(0);
  EXPECT_EQ(a.get_blob(), nullptr);
  EXPECT_STREQ(clone->get_blob(), "hello");
  EXPECT_STREQ(copy.get_blob(), "hello");
}

TEST(PokerEvent, ResizeKeepsContentAndStartsEmpty)
{
  wxPokerEvent e(POKER_EVT_SHOW_LOGIN);
  EXPECT_EQ(e.get_blob(), nullptr);
  EXPECT_EQ(e.get_blob_size(), 0);
  EXPECT_EQ(e.get_value(), 0);
  EXPECT_EQ(e.get_data(), 0);
  EXPECT_FALSE(e.is_pending());
  e.resize_blob(2);
  e.get_blob()[0] = 'a';
  e.get_blob()[1] = 'b';
  e.resize_blob(8);
  EXPECT_EQ(std::string(e.get_blob(), 2), "ab");
  // Growing from 2 to 8 bytes must zero the added tail, sampled here at its last byte.
  EXPECT_EQ(e.get_blob()[7], 0);
}

// Counts live instances, so a test can see when the last reference is dropped.
struct Response {
  static int alive;
  Response() { ++alive; }
  ~Response() { --alive; }
};
int Response::alive = 0;

TEST(PokerEvent, SharedObjectFreedWithLastCopy)
{
  {
    wxPokerEvent e(POKER_EVT_HTTP);
    // The temporary shared_ptr is gone after this statement, leaving the events as the only
    // owners.
    e.set_object<Response>(std::make_shared<const Response>());
    std::unique_ptr<wxEvent> clone(e.Clone());
    EXPECT_EQ(Response::alive, 1);
    // Only the default constructor raises the count, so a copied Response would go unnoticed
    // there; the equal pointers are what prove sharing.
    EXPECT_EQ(static_cast<wxPokerEvent&>(*clone).get_object<Response>(), e.get_object<Response>());
  }
  EXPECT_EQ(Response::alive, 0);
}

TEST(ServerEvent, CopiesOwnIndependentPayloads)
{
  const char bytes[] = {1, 2, 3, 4, 5};
  wxServerEvent a(sample_header(), bytes, 5);
  a.set_pending(true);
  a.set_handover(9);
  std::unique_ptr<wxServerEvent> clone(static_cast<wxServerEvent*>(a.Clone()));
  wxServerEvent copy(a);
  wxServerEvent assigned(sample_header(), bytes, 2);
  assigned = a;
  // An assignment that freed its own payload before copying would read freed memory here.
  assigned = assigned;  // self-assignment keeps everything

  for (const wxServerEvent* e : {clone.get(), &copy, &assigned}) {
    EXPECT_EQ(e->GetEventType(), wxEVT_SERVER);
    EXPECT_TRUE(e->is_pending());
    EXPECT_EQ(e->get_handover(), 9u);
    EXPECT_EQ(e->get_record()->w[7], 107);
    ASSERT_EQ(e->get_payload_size(), 5);
    EXPECT_NE(e->get_payload(), a.get_payload());
    EXPECT_EQ(std::memcmp(e->get_payload(), bytes, 5), 0);
  }
  a = wxServerEvent();
  EXPECT_EQ(a.get_payload(), nullptr);
  EXPECT_EQ(std::memcmp(copy.get_payload(), bytes, 5), 0);
}

TEST(ServerEvent, ZeroSizeOrNullMeansNoPayload)
{
  const char bytes[] = {9};
  wxServerEvent zero(sample_header(), bytes, 0);
  EXPECT_EQ(zero.get_payload(), nullptr);
  EXPECT_EQ(zero.get_payload_size(), 0);
  // The stated size of 4 is dropped along with the null pointer, so size and pointer agree that
  // there is no payload.
  wxServerEvent null(sample_header(), nullptr, 4);
  EXPECT_EQ(null.get_payload(), nullptr);
  EXPECT_EQ(null.get_payload_size(), 0);
  wxServerEvent empty;
  EXPECT_EQ(empty.get_payload(), nullptr);
  EXPECT_EQ(empty.get_record()->w[0], 0);
}

TEST(ServerEvent, SetRecordCopiesAndDetachLeavesTheCallersBlock)
{
  // Released by the delete[] at the end of the test, so no event may free it as well.
  char* block = new char[3]{'x', 'y', 'z'};
  {
    wxServerEvent local(sample_header(), "abc", 3);
    local.set_record(sample_header(), block, 3);  // in place of "abc"
    ASSERT_EQ(local.get_payload_size(), 3);
    EXPECT_EQ(std::string(local.get_payload(), 3), "xyz");
    // Taken before the detach: the copy must still hold "xyz" once local has let go of its
    // payload.
    wxServerEvent queued(local);  // what a record queue keeps: its own copy
    EXPECT_NE(queued.get_payload(), local.get_payload());
    local.detach_payload();
    EXPECT_EQ(local.get_payload(), nullptr);
    EXPECT_EQ(local.get_payload_size(), 0);
    EXPECT_EQ(std::string(queued.get_payload(), 3), "xyz");
    local.set_record(sample_header(), block, 0);  // no size: no payload
    EXPECT_EQ(local.get_payload(), nullptr);
  }
  // Still ours after the local event is gone (ASan would report a double free).
  EXPECT_EQ(block[2], 'z');
  delete[] block;
}

// A handler bound by type and, for poker events, by code.
class Receiver : public wxEvtHandler {
public:
  Receiver()
  {
    // The poker code is passed as the wx event id, so wx itself filters by code; the record
    // handler below has no id and gets each server event.
    Bind(wxEVT_POKER, &Receiver::on_connected, this, POKER_EVT_CONNECTED);
    Bind(wxEVT_SERVER, &Receiver::on_record, this);
  }
  void on_connected(wxPokerEvent& e)
  {
    connected_values.push_back(e.get_value());
    // Built from pointer and size because a blob need not end in a zero, as with the 4-byte "blob"
    // below.
    blob = e.get_blob() ? std::string(e.get_blob(), e.get_blob_size()) : "";
  }
  void on_record(wxServerEvent& e)
  {
    record_ids.push_back(e.get_record()->msg());
    payload = std::string(e.get_payload(), e.get_payload_size());
  }
  std::vector<int> connected_values;
  std::vector<int> record_ids;
  std::string blob, payload;
};

TEST(EventPost, CrossThreadPostKeepsContentAndDispatchesByCode)
{
  Receiver receiver;
  std::thread sender([&] {
    wxPokerEvent ev(POKER_EVT_CONNECTED);
    ev.set_value(-5);
    ev.resize_blob(4);
    std::memcpy(ev.get_blob(), "blob", 4);
    // wxQueueEvent takes ownership of a heap event and deletes it after dispatch, so the stack
    // event is cloned and may die with the thread.
    wxQueueEvent(&receiver, ev.Clone());
    wxPokerEvent other(POKER_EVT_TIMER);  // not bound: ignored
    wxQueueEvent(&receiver, other.Clone());
    tableEventOut h = sample_header();
    h.w[0] = 1021;
    wxServerEvent rec(h, "pay", 3);
    wxQueueEvent(&receiver, rec.Clone());
  });
  // Joining first ensures that all three events are queued before the drain.
  sender.join();
  // No event loop runs here, so the queue is drained by hand; the handlers run on this thread, and
  // the receiver's fields need no lock.
  wxAppConsole::GetInstance()->ProcessPendingEvents();
  EXPECT_EQ(receiver.connected_values, std::vector<int>{-5});
  EXPECT_EQ(receiver.blob, "blob");
  EXPECT_EQ(receiver.record_ids, std::vector<int>{1021});
  EXPECT_EQ(receiver.payload, "pay");
}

// The same through a static event table.
class TableReceiver : public wxEvtHandler {
public:
  void on_timer(wxPokerEvent& e) { timers.push_back(e.get_value()); }
  void on_record(wxServerEvent& e) { records.push_back(e.get_record()->msg()); }
  std::vector<int> timers, records;
  wxDECLARE_EVENT_TABLE();
};

// The poker entry matches a single code, the server entry any record.
wxBEGIN_EVENT_TABLE(TableReceiver, wxEvtHandler)
  EVT_POKER(POKER_EVT_TIMER, TableReceiver::on_timer)
  EVT_SERVER(TableReceiver::on_record)
wxEND_EVENT_TABLE()

TEST(EventPost, StaticTableEntriesDispatchByCode)
{
  TableReceiver receiver;
  wxPokerEvent timer(POKER_EVT_TIMER);
  timer.set_value(3100);
  // Has no entry in the table, so it must leave both lists untouched.
  wxPokerEvent other(POKER_EVT_CLOSE);
  tableEventOut h;
  h.w[0] = 1045;
  wxServerEvent rec(h, nullptr, 0);
  // ProcessEvent runs the handler before it returns, so no pending queue has to be drained.
  receiver.ProcessEvent(timer);
  receiver.ProcessEvent(other);
  receiver.ProcessEvent(rec);
  EXPECT_EQ(receiver.timers, std::vector<int>{3100});
  EXPECT_EQ(receiver.records, std::vector<int>{1045});
}

TEST(MainFrameGate, PostsOnlyWhileOpen)
{
  // The same event is offered twice: refused while there is no frame, accepted once one exists.
  wxPokerEvent ev(POKER_EVT_DISCONNECTED);
  EXPECT_EQ(get_main_frame(), nullptr);
  EXPECT_FALSE(main_frame_post(ev));
  {
    FakeMainFrame frame;
    EXPECT_EQ(get_main_frame(), &frame);
    EXPECT_TRUE(main_frame_post(ev));
    EXPECT_EQ(frame.poker_codes(), std::vector<int>{POKER_EVT_DISCONNECTED});
  }
  // The end of the block destroyed the frame, which must also have closed the gate.
  EXPECT_EQ(get_main_frame(), nullptr);
  // A dropped event that owns a block frees it (checked by the leak checker).
  wxServerEvent rec(sample_header(), "abc", 3);
  EXPECT_FALSE(main_frame_post(rec));
}

}  // namespace
