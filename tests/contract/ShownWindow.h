#pragma once

#include "ErrorRecorder.h"
#include "Unit1.h"
#include "User.h"

#include <gtest/gtest.h>

#include <memory>

// The real window, shown and active as after the program starts, with errors recorded rather
// than shown.
class ShownWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(User::ShowActive(*form)); }

    ErrorRecorder errors;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};
