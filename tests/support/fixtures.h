// The fixtures of the C++ tests. PlatformCalls starts each test from the
// platform's defaults, gives it a scratch folder for the files it writes and
// fails a test that leaves graphics objects behind; CanvasTest, for tests of
// the exports, also ends the canvas and any recording the test left running.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "vartelix.h"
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
    // A path in this test's scratch folder.
    std::string file(const std::string &name) const { return dir_.path(name); }

    vxtest::ScratchDir dir_;
    int baseline_objects_ = 0;
};

class CanvasTest : public PlatformCalls {
protected:
    void TearDown() override {
        EndImage(nullptr);
        vxp::testing::stop_recording();
        PlatformCalls::TearDown();
    }
};
