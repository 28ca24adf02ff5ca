// A fixture for tests that call the platform directly: it starts from the
// platform's defaults and fails a test that leaves graphics objects behind.
#pragma once

#include <gtest/gtest.h>

#include "vxp/platform.h"
#include "vxp/testing.h"

class PlatformCalls : public ::testing::Test {
protected:
    void SetUp() override {
        vxp::testing::reset();
        baseline_objects_ = vxp::testing::live_gdi_objects();
    }
    void TearDown() override {
        EXPECT_EQ(vxp::testing::live_gdi_objects(), baseline_objects_) << "GDI objects leaked";
        vxp::testing::reset();
    }
    int baseline_objects_ = 0;
};
