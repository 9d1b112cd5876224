// The main of every test program: the process starts as the application does,
// with the screens installed below the floor that knows them all, so a test
// navigates, ends a game or logs in through the store channel as a player would.
#include <gtest/gtest.h>

#include "Screen_Table.h"

int main(int argc, char** argv) {
    Install_Screens();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
