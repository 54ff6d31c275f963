// Records and fields from the clang 14 dump of testdata/records/records.c.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/transpiler/declarations.h"
#include "zolv/transpiler/records.h"
#include "zolv/transpiler/test_support.h"

namespace zolv::transpiler {
namespace {

using testing::Fixture;
using testing::GoText;
using testing::MessagesFrom;
using testing::ShortWarnings;

std::vector<std::string> shortMessages(const program::Program& p) {
  std::vector<std::string> messages;
  for (const std::string& message : MessagesFrom(p, 0)) messages.push_back(ShortWarnings(message));
  return messages;
}

TEST(TranspileRecordDecl, Probe) {
  Fixture f("records", "records.c");
  ASSERT_EQ(f.error, "");
  for (const char* name : {"Point", "plain", "bits", "outer", "holder", "U", "arrays", "callbacks", "lastchild", "withenum"}) {
    auto* record = f.Find<ast::RecordDecl>(name);
    ASSERT_NE(record, nullptr) << name;
    DeclResult r = transpileRecordDecl(f.p, *record);
    std::cout << "== " << name << " err=" << r.err.Text() << "\n" << GoText(r.value);
  }
  for (auto& m : shortMessages(f.p)) std::cout << "MSG " << m << "\n";
}

}  // namespace
}  // namespace zolv::transpiler
