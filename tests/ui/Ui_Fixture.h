#pragma once
// A widget test's stage: the fake clock, the test kit, and a plain layer
// running as the scene for the widgets under test.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/TestKit.h"

class Ui_Fixture : public ::testing::Test {
protected:
    engine::ScopedFakeClock clock;
    engine::TestKit kit;
    engine::Layer* layer = nullptr;

    void SetUp() override {
        layer = engine::Layer::create();
        kit.runInScene(layer);
    }
};
