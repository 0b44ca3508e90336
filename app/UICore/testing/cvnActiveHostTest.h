// What the screens' tests stand on: the layouts library on the host over the stand-in pictures
// with the layouts' font, the host active (so that the focus moves), and the argument types the
// screens' calls by signature name.
#pragma once

#include "ProductConfig.h"
#include "UiHelpers.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"

#include <QTest>

#include <gtest/gtest.h>

namespace cvnUICoreTesting {

class ActiveHostTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        // Its first build switches keypad navigation on for model kind 1: before the fixture
        // decides.
        ProductConfig::GetModelKind();
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        host_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host_));
        RegisterSignatureArgumentTypes();
    }
};

}  // namespace cvnUICoreTesting
