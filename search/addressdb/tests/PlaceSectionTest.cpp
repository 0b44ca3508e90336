// Detail sections of points of interest: counted details, sharing between copies, the media
// buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cvnMapObjectPlaces.h"
#include "cvnPlaceDetail.h"
#include "cvnPlaceSection.h"

namespace {

// Tells when it is destroyed.
class WatchedDetail : public cvnPlaceDetail {
public:
    WatchedDetail(int32_t value, bool* destroyed) : cvnPlaceDetail(value), m_destroyed(destroyed) {}
    ~WatchedDetail() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

std::u16string Str(const char16_t* text)
{
    return std::u16string(text);
}

TEST(PlaceDetailTest, TheLastReleaseDeletesTheDetail)
{
    bool destroyed = false;
    auto* detail = new WatchedDetail(7, &destroyed);
    EXPECT_EQ(detail->GetRefCount(), 0);
    EXPECT_TRUE(detail->IsShareable());
    {
        cvnPlaceSection first(u"a", u"");
        cvnPlaceSection second(u"b", u"");
        ASSERT_TRUE(first.AddDetail(detail));
        ASSERT_TRUE(second.AddDetail(detail));
        EXPECT_EQ(first.GetDetails().GetAt(0), detail);
        EXPECT_EQ(detail->GetRefCount(), 2);
        EXPECT_EQ(first.GetDetails().GetAt(1), nullptr);
        EXPECT_EQ(first.GetDetails().GetAt(-1), nullptr);
        EXPECT_FALSE(first.AddDetail(nullptr));
        EXPECT_EQ(first.GetDetails().GetCount(), 1);
    }
    EXPECT_TRUE(destroyed);
}

TEST(PlaceDetailTest, ANonShareableDetailIsReferencedAsACopyOfItsBasePart)
{
    cvnPlaceMediaDetail media;
    media.SetName("Front view");
    media.SetType("JPG");
    ASSERT_NE(media.GetBuffer(16), nullptr);
    media.SetShareable(false);
    {
        cvnPlaceSection section(u"Pictures", u"");
        ASSERT_TRUE(section.AddDetail(&media));
        const cvnPlaceDetail* copy = section.GetDetails().GetAt(0);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &media);
        EXPECT_EQ(dynamic_cast<const cvnPlaceMediaDetail*>(copy), nullptr);
        EXPECT_EQ(copy->GetValue(), cvnPlaceMediaDetail::kValue);
        EXPECT_STREQ(copy->GetName(), "Front view");
        EXPECT_FALSE(copy->IsShareable());
        EXPECT_EQ(copy->GetRefCount(), 1);
        EXPECT_EQ(media.GetRefCount(), 0);   // the original stays its creator's
    }
    EXPECT_EQ(media.GetLength(), 16u);
}

TEST(PlaceDetailTest, ResetAndIsSet)
{
    cvnPlaceDetail detail(3);
    detail.SetName(std::string(60, 'n').c_str());
    EXPECT_EQ(std::strlen(detail.GetName()), cvnPlaceDetail::kNameBytes - 1);
    EXPECT_TRUE(detail.IsSet());
    detail.Reset();
    EXPECT_FALSE(detail.IsSet());
    EXPECT_STREQ(detail.GetName(), "");

    cvnPlaceMediaDetail media;
    EXPECT_EQ(media.GetValue(), cvnPlaceMediaDetail::kValue);
    EXPECT_FALSE(media.IsSet());   // set by its buffer, not its value
    media.SetType("JPEG-2000-LONG");
    EXPECT_STREQ(media.GetType(), "JPEG-2000-L");
    media.SetValues(640, 480);
    ASSERT_NE(media.GetBuffer(4), nullptr);
    EXPECT_TRUE(media.IsSet());
    media.Reset();
    EXPECT_FALSE(media.IsSet());
    EXPECT_EQ(media.GetData(), nullptr);
    EXPECT_EQ(media.GetLength(), 0u);
    EXPECT_STREQ(media.GetType(), "");
    EXPECT_EQ(media.GetFirstValue(), 0);
    EXPECT_EQ(media.GetSecondValue(), 0);
}

TEST(PlaceDetailTest, GetBufferKeepsOneBufferPerLength)
{
    cvnPlaceMediaDetail media;
    EXPECT_EQ(media.GetBuffer(0), nullptr);
    EXPECT_FALSE(media.IsSet());

    uint8_t* buffer = media.GetBuffer(32);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(media.GetLength(), 32u);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    std::memset(buffer, 0xA5, 32);

    // The same length: the same buffer, zeroed again.
    EXPECT_EQ(media.GetBuffer(32), buffer);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(buffer[i], 0) << i;

    // A length of 0 answers null and keeps what is held.
    EXPECT_EQ(media.GetBuffer(0), nullptr);
    EXPECT_EQ(media.GetData(), buffer);

    // Another length: a new buffer of that length (the sanitizer checks the old one went).
    uint8_t* larger = media.GetBuffer(100);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(media.GetLength(), 100u);
    std::memset(larger, 1, 100);
    EXPECT_EQ(media.GetBuffer(100), larger);
    EXPECT_EQ(larger[99], 0);
}

// A kind-12 place with two sections: the first holds a shareable media detail and a
// non-shareable plain one, the second no details.
struct DetailPlace {
    cvnPlaceKind12 place;
    cvnPlaceMediaDetail* media = new cvnPlaceMediaDetail;
    cvnPlaceDetail* plain = nullptr;

    DetailPlace()
    {
        media->SetType("TXT");
        media->GetBuffer(8);
        cvnPlaceDetail unshared(5);
        unshared.SetName("Opening hours");
        unshared.SetShareable(false);
        auto* section = new cvnPlaceSection(u"About", u"Old town");
        section->AddDetail(media);
        section->AddDetail(&unshared);
        plain = section->GetDetails().GetAt(1);
        place.AddSection(section);
        place.AddSection(new cvnPlaceSection(u"Contact", u"+43"));
        place.SetSecondPosition(3.0, 4.0);
        place.SetName(u"Dom");
    }
};

TEST(PlaceSectionCopyTest, CopiesShareShareableDetailsAndCopyTheOthers)
{
    DetailPlace source;
    auto* copy = new cvnPlaceKind12;
    copy->CopyFrom(source.place);

    EXPECT_EQ(Str(copy->GetName()), u"Dom");
    EXPECT_EQ(copy->GetSecondPosition(), (cvnPlacePoint{3.0, 4.0}));
    ASSERT_EQ(copy->GetSections().GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy->GetSection(i), source.place.GetSection(i)) << i;   // sections are new
        EXPECT_EQ(Str(copy->GetSection(i)->GetTitle()), Str(source.place.GetSection(i)->GetTitle()));
        EXPECT_EQ(Str(copy->GetSection(i)->GetText()), Str(source.place.GetSection(i)->GetText()));
    }
    EXPECT_EQ(copy->GetSection(1)->GetDetails().GetCount(), 0);

    const cvnPlaceDetailRefList& details = copy->GetSection(0)->GetDetails();
    ASSERT_EQ(details.GetCount(), 2);
    EXPECT_EQ(details.GetAt(0), source.media);
    EXPECT_EQ(source.media->GetRefCount(), 2);
    const cvnPlaceDetail* plainCopy = details.GetAt(1);
    EXPECT_NE(plainCopy, source.plain);
    EXPECT_EQ(plainCopy->GetValue(), 5);
    EXPECT_STREQ(plainCopy->GetName(), "Opening hours");
    // One reference each: a count carried over from the source would outlive the copy.
    EXPECT_EQ(plainCopy->GetRefCount(), 1);
    EXPECT_EQ(source.plain->GetRefCount(), 1);

    // The source goes; the shared detail lives on in the copy.
    source.place.Reset();
    EXPECT_TRUE(source.place.IsEmpty());
    EXPECT_EQ(source.media->GetRefCount(), 1);
    EXPECT_EQ(source.media->GetLength(), 8u);
    EXPECT_STREQ(source.media->GetType(), "TXT");
    delete copy;   // the last reference: the sanitizer sees the media detail freed once
}

TEST(PlaceSectionCopyTest, CopyReplacesTheTargetSectionsAndOntoItselfKeepsThem)
{
    DetailPlace source;
    cvnPlaceKind12 target;
    target.AddSection(new cvnPlaceSection(u"Old", u""));
    target.SetPosition(9.0, 9.0);
    target.CopyFrom(source.place);
    ASSERT_EQ(target.GetSections().GetCount(), 2);
    EXPECT_EQ(Str(target.GetSection(0)->GetTitle()), u"About");
    EXPECT_EQ(target.GetPosition(), (cvnPlacePoint{9.0, 9.0}));   // as the object copy
    EXPECT_EQ(source.media->GetRefCount(), 2);

    target.CopyFrom(target);
    ASSERT_EQ(target.GetSections().GetCount(), 2);
    EXPECT_EQ(target.GetSection(0)->GetDetails().GetCount(), 2);
    EXPECT_EQ(source.media->GetRefCount(), 2);

    // A section copied onto itself keeps its references too.
    cvnPlaceSection* section = target.GetSection(0);
    section->CopyFrom(*section);
    EXPECT_EQ(section->GetDetails().GetCount(), 2);
    EXPECT_EQ(source.media->GetRefCount(), 2);
    EXPECT_EQ(section->GetDetails().GetAt(1)->GetRefCount(), 1);
}

TEST(PlaceSectionCopyTest, SectionCopyReleasesWhatTheTargetHeld)
{
    bool destroyed = false;
    auto* old = new WatchedDetail(2, &destroyed);
    cvnPlaceSection target(u"Target", u"t");
    target.AddDetail(old);
    const cvnPlaceSection source(u"Source", u"s");
    target.CopyFrom(source);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(target.GetDetails().GetCount(), 0);
    EXPECT_EQ(Str(target.GetTitle()), u"Source");
    EXPECT_EQ(Str(target.GetText()), u"s");
}

TEST(PlaceSectionCopyTest, SectionAccessorsStayInsideTheList)
{
    cvnPlaceKind16Detail point;
    EXPECT_EQ(point.GetSection(0), nullptr);
    EXPECT_FALSE(point.AddSection(nullptr));
    EXPECT_TRUE(point.AddSection(new cvnPlaceSection(u"One", u"")));
    EXPECT_NE(point.GetSection(0), nullptr);
    EXPECT_EQ(point.GetSection(1), nullptr);
    EXPECT_EQ(point.GetSection(-1), nullptr);
    EXPECT_FALSE(point.IsEmpty());
}

}   // namespace
