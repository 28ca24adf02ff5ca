// A fixture for tests of the canvas exports: a scratch folder, and the
// platform put back to its defaults with no canvas left behind.
#pragma once

#include <gtest/gtest.h>

#include "test_support.h"
#include "vartelix.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        vxp::testing::reset();
        baseline_objects_ = vxp::testing::live_gdi_objects();
    }
    void TearDown() override {
        EndImage(nullptr);
        vxp::testing::stop_recording();
        vxp::testing::reset();
        EXPECT_EQ(vxp::testing::live_gdi_objects(), baseline_objects_) << "GDI objects leaked";
    }
    std::string file(const std::string &name) const { return dir_.path(name); }

    vxtest::ScratchDir dir_;
    int baseline_objects_ = 0;
};
