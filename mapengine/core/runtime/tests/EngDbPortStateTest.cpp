// The embedded database's port record: only a record with every entry the engine relies on is
// installed; a record fetched before a later install stays as it was.
#include "EngFileCallbacks.h"

#include <gtest/gtest.h>

namespace {

EngFileHandle OpenA(const char*) { return {1, 2}; }
EngFileHandle OpenB(const char*) { return {3, 2}; }
int Close(intptr_t, int) { return 1; }
int32_t Seek(intptr_t, int, int32_t, int) { return 0; }
int32_t Read(intptr_t, int, void*, int32_t) { return 0; }
int Exists(const char*) { return 1; }
int IsValid(const char*) { return 1; }
const char* Part(const char*) { return ""; }
const char* Join(const char*, const char*) { return ""; }

EngDbPortRecord Complete(EngFileHandle (*open)(const char*))
{
    EngDbPortRecord record{};
    record.Open = open;
    record.Close = &Close;
    record.Seek = &Seek;
    record.Read = &Read;
    record.Exists = &Exists;
    record.IsValidPath = &IsValid;
    record.GetDirectory = &Part;
    record.GetFileName = &Part;
    record.JoinPath = &Join;
    return record;
}

TEST(EngDbPortState, OnlyACompleteRecordIsInstalledAndEarlierOnesStayReadable)
{
    const EngDbPortRecord* before = EngGetDbPortState();
    EngSetDbPortState(nullptr);
    EngDbPortRecord partial = Complete(&OpenA);
    partial.Read = nullptr;
    EngSetDbPortState(&partial);
    partial = Complete(&OpenA);
    partial.JoinPath = nullptr;
    EngSetDbPortState(&partial);
    EXPECT_EQ(EngGetDbPortState(), before);

    EngDbPortRecord a = Complete(&OpenA);
    EngSetDbPortState(&a);
    const EngDbPortRecord* first = EngGetDbPortState();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &a);   // a copy
    a.Open = &OpenB;        // the caller's record may change or go
    EXPECT_EQ(first->Open, &OpenA);

    const EngDbPortRecord b = Complete(&OpenB);
    EngSetDbPortState(&b);
    const EngDbPortRecord* second = EngGetDbPortState();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Open, &OpenB);
    EXPECT_EQ(first->Open, &OpenA);   // still readable by whoever fetched it

    const EngDbPortRecord again = Complete(&OpenA);
    EngSetDbPortState(&again);
    EXPECT_EQ(EngGetDbPortState(), first);
}

}  // namespace
