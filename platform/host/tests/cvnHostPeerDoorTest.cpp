// The door whose visitors the kernel names: a note from the peer program carries the peer's
// process id whatever the note says, and what a door refuses is refused without waiting.
#include "cvnHost.h"
#include "cvnHostPeerDoor.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using cvnHost::LeaveNote;
using cvnHost::PeerDoor;
using cvnHostTesting::PeerProcess;

std::u16string DoorName(const std::string& what)
{
    return cvnHost::ToUtf16("cvnTestDoor." + std::to_string(::getpid()) + "." + what);
}

std::string Text(const PeerDoor::Note& note)
{
    return std::string(note.bytes.begin(), note.bytes.end());
}

TEST(HostPeerDoor, EachNoteCarriesTheProcessIdOfItsWriter)
{
    const std::u16string name = DoorName("writer");
    std::unique_ptr<PeerDoor> door = PeerDoor::Open(name);
    ASSERT_TRUE(door);
    // The peer claims to be this process: only the kernel's id counts.
    const std::string claim = "I am " + std::to_string(::getpid());
    PeerProcess peer(CVN_HOST_PEER, {"note", cvnHost::ToUtf8(name), claim});
    ASSERT_TRUE(peer.Started());
    const uint32_t peerPid = static_cast<uint32_t>(peer.Pid());
    ASSERT_EQ(peer.Wait(), 0);
    ASSERT_TRUE(LeaveNote(name, "mine", 4));

    const std::vector<PeerDoor::Note> notes = door->TakeNotes(8);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].processId, peerPid);
    EXPECT_EQ(Text(notes[0]), claim);
    EXPECT_EQ(notes[1].processId, static_cast<uint32_t>(::getpid()));
    EXPECT_EQ(Text(notes[1]), "mine");
    EXPECT_TRUE(door->TakeNotes(8).empty()) << "each note is read once";
}

TEST(HostPeerDoor, RefusedNotesAndNames)
{
    const std::u16string name = DoorName("refused");
    std::unique_ptr<PeerDoor> door = PeerDoor::Open(name);
    ASSERT_TRUE(door);

    EXPECT_FALSE(PeerDoor::Open(name)) << "a name has one owner";
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorAlreadyExists);
    EXPECT_FALSE(PeerDoor::Open(std::u16string(200, u'x')));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorFilenameTooLong);

    const std::string longest(PeerDoor::kMaxNote, 'n');
    const std::string tooLong(PeerDoor::kMaxNote + 1, 'n');
    struct Case {
        const char* what;
        std::u16string door;
        std::string note;
        bool left;
    };
    const Case cases[] = {
        {"empty", name, "", false},
        {"one byte too long", name, tooLong, false},
        {"no door of that name", DoorName("absent"), "x", false},
        {"the longest", name, longest, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LeaveNote(c.door, c.note.data(), c.note.size()), c.left);
    }
    const std::vector<PeerDoor::Note> notes = door->TakeNotes(8);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(Text(notes[0]), longest);

    door.reset();
    EXPECT_FALSE(LeaveNote(name, "x", 1)) << "the door went with its owner";
}

TEST(HostPeerDoor, VisitorsBeyondTheLimitAreTurnedAwayNotKeptForLater)
{
    const std::u16string name = DoorName("limit");
    std::unique_ptr<PeerDoor> door = PeerDoor::Open(name);
    ASSERT_TRUE(door);
    for (const char* text : {"1", "2", "3"})
        ASSERT_TRUE(LeaveNote(name, text, 1));
    const std::vector<PeerDoor::Note> notes = door->TakeNotes(2);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(Text(notes[0]), "1");
    EXPECT_EQ(Text(notes[1]), "2");
    EXPECT_TRUE(door->TakeNotes(8).empty());
}

}  // namespace
