#include "FeatureDrawingFixture.h"

namespace featuretest {
namespace {

class TextFeature : public FeatureDrawing {
protected:
    // A text box of map units around (10.0, 50.0), centred there.
    FakeFeature& AddText(CFeatureHandle& handle, uint16_t type, int32_t textKind, std::string text)
    {
        FakeFeature& f = facts_.Add(handle);
        f.type = type;
        f.hasText = true;
        f.text.kind = textKind;
        f.text.text = std::move(text);
        f.text.placement.box[0] = 999000;
        f.text.placement.box[1] = 4999000;
        f.text.placement.box[2] = 1001000;
        f.text.placement.box[3] = 5001000;
        f.text.placement.anchorCode = 0x10;
        return f;
    }
    IntRect BoxOnScreen(const FakeFeature& f) const
    {
        const int32_t* b = f.text.placement.box;
        return transform_.MapBoxToView({b[0], b[1], b[2], b[3]});
    }
};

TEST_F(TextFeature, ShieldsStandAtTheCentreOfTheirBoxAndNamesAtItsLowerLeft)
{
    struct Case {
        const char* what;
        uint16_t type;
        int32_t textKind;
        int32_t priority;
        int32_t symbolId;
        bool centred;
    } cases[] = {
        {"shield", 1, 3, 5, 3, true},
        {"name of type 1", 1, 5, 17, 5, false},
        {"name of type 2", 2, 6, 18, 5, false},
        {"name of another type", 9, 5, 19, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawer_.LabelLayout()->BeginFrame();
        CFeatureHandle handle;
        const FakeFeature& f = AddText(handle, c.type, c.textKind, "Alpen");
        EXPECT_EQ(Draw(15, handle), 1);
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(TextOf(*labels[0]), u"Alpen");
        EXPECT_EQ(labels[0]->priority, c.priority);
        EXPECT_EQ(labels[0]->symbolId, c.symbolId);
        // "Alpen" is 40 x 12, centred in the box.
        const IntRect onScreen = BoxOnScreen(f);
        const int32_t left = (onScreen.left + onScreen.right - 40) / 2;
        const int32_t top = (onScreen.top + onScreen.bottom - 12) / 2;
        if (c.centred) {
            EXPECT_EQ(labels[0]->anchor[0], (2 * left + 40) / 2);
            EXPECT_EQ(labels[0]->anchor[1], (2 * top + 12) / 2);
        } else {
            EXPECT_EQ(labels[0]->anchor[0], left);
            EXPECT_EQ(labels[0]->anchor[1], top + 12);
        }
    }
}

TEST_F(TextFeature, AMissingLabelOrShieldSymbolIsReported)
{
    CFeatureHandle shield, name;
    AddText(shield, 1, kLabelSymbols + 3, "A7");  // no shield of that number
    EXPECT_EQ(Draw(15, shield), 0);
    AddText(name, 1, 5, "Alpen");
    symbols_.AllocSymbolTable(MapSymbolSet::kLabel, 17);  // label kind 17 gone
    EXPECT_EQ(Draw(15, name), 0);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(TextFeature, NothingIsPlacedWithoutTextOrWhileLabelsAreOff)
{
    CFeatureHandle none, empty, text;
    facts_.Add(none);
    AddText(empty, 1, 5, "");
    AddText(text, 1, 5, "Alpen");
    EXPECT_EQ(Draw(15, none), 1);
    EXPECT_EQ(Draw(15, empty), 1);
    drawer_.displayFlags[4] = 0;
    EXPECT_EQ(Draw(15, text), 1);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(TextFeature, ALongTextIsCutTo255Characters)
{
    CFeatureHandle handle;
    AddText(handle, 1, 3, std::string(300, 'x'));
    EXPECT_EQ(Draw(15, handle), 1);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(TextOf(*labels[0]), std::u16string(255, u'x'));
}

}  // namespace
}  // namespace featuretest
