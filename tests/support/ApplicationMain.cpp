#include "Application.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Set up only when tests run, so listing them needs no display.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { application_ = std::make_unique<TApplication>(); }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<TApplication> application_;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);
    return RUN_ALL_TESTS();
}
