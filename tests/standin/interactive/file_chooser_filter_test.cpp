#include <gtest/gtest.h>

#include "standin/interactive/file_chooser.h"

namespace trenmoor::interactive {
namespace {

TEST(FileChooserFilter, DialogPairsBecomeOneChooserEntryEach) {
  struct Case {
    const char* dialog;
    const char* chooser;
  };
  const Case cases[] = {
      {"文本数据（*.text）|*.text|文本文件（*.txt）|*.txt", "文本数据（*.text） (*.text)\t文本文件（*.txt） (*.txt)"},
      {"All|*.*", "All (*)"},                          // the platform's every file
      {"Lists|*.txt;*.lst", "Lists ({*.txt,*.lst})"},  // several patterns
      {"", "*"},                                       // no filter: every file
      {"Odd|", "Odd (*)"},                             // a description without a pattern
  };
  for (const auto& c : cases) EXPECT_EQ(chooserFilter(c.dialog), c.chooser) << c.dialog;
}

}  // namespace
}  // namespace trenmoor::interactive
