// The C library type and variable tables and the predefined records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zolv/program/library_tables.h"
#include "zolv/program/program.h"
#include "zolv/version/settings.h"

namespace zolv::program {
namespace {

// Checks the C library type and variable tables and the records that each new Program starts with.
// The first test reads the type table directly, the second sends variable names through ImportType
// and looks at the imports that result, and the third compares each sampled C record with its
// "zolv_" twin. The exact sizes are pinned, so adding or dropping an entry means changing the
// count here too.
TEST(LibraryTables, Types) {
  const auto& types = DefinitionType();
  EXPECT_EQ(types.size(), 59u);
  // The next line's at would throw on a missing key, so the test stops here first. Together the
  // two lines tell an empty value from an absent one.
  ASSERT_TRUE(types.contains("void"));
  EXPECT_EQ(types.at("void"), "");
  EXPECT_FALSE(types.contains("unsigned"));
  const std::string noarch = SupportPackagePath() + ".";
  EXPECT_EQ(types.at(noarch + "ClockT"), "int64");
  EXPECT_EQ(types.at("clock_t"), noarch + "ClockT");
  EXPECT_EQ(types.at("FILE"), noarch + "File");
  // Kept as they reach the output.
  EXPECT_EQ(types.at("long"), "int32");
  EXPECT_EQ(types.at("size_t"), "uint32");
  EXPECT_EQ(types.at(noarch + "PtrdiffT"), "uint64");
  // This value is itself a C name and a key of the table; looking it up again gives "int32".
  EXPECT_EQ(types.at(noarch + "SsizeT"), "long int");
  EXPECT_EQ(types.at("mode_t"), "uint16");
  EXPECT_EQ(types.at("int64_t"), "int64");
  EXPECT_EQ(types.at("uint64_t"), "uint64");
  // Every support-package type either way.
  int keys = 0;
  for (const auto& [c, go] : types) {
    if (c.starts_with(noarch)) {
      keys++;
      EXPECT_TRUE(c.find('/') != std::string::npos) << c;
    }
  }
  // TimeT, SsizeT, PtrdiffT, WcharT and ClockT. File occurs only as a value, so it is not counted.
  EXPECT_EQ(keys, 5);
}

TEST(LibraryTables, VariablesThroughImportType) {
  // Three streams, TIOCGWINSZ, 12 character-class bits and 16 terminal constants.
  EXPECT_EQ(DefinitionVariable().size(), 32u);
  struct Case {
    std::string c;
    std::string go;
    std::string import;
  };
  const std::vector<Case> cases = {
      {"stdout", "noarch.Stdout", SupportPackagePath()},
      {"_ISspace", "noarch.ISspace", SupportPackagePath()},
      {"TCSANOW", "termios.TCSANOW", std::string(version::kTermiosPath)},
      {"CRTSCTS", "termios.CRTSCTS", std::string(version::kTermiosPath)},
      {"TIOCGWINSZ", "unix.TIOCGWINSZ", std::string(version::kUnixPath)},
  };
  for (const Case& c : cases) {
    // A fresh Program for each case lets the import list be compared with exactly one entry.
    Program p = NewProgram();
    ASSERT_TRUE(DefinitionVariable().contains(c.c)) << c.c;
    EXPECT_EQ(p.ImportType(DefinitionVariable().at(c.c)), c.go);
    EXPECT_EQ(p.Imports(), std::vector<std::string>{"\"" + c.import + "\""}) << c.c;
  }
  EXPECT_FALSE(DefinitionVariable().contains("errno"));
}

TEST(LibraryTables, PredefinedRecords) {
  Program p = NewProgram();
  // Thirteen records, each stored under its C name and again as a twin.
  EXPECT_EQ(p.Structs.size(), 26u);
  EXPECT_TRUE(p.Unions.empty());

  const auto tm = p.GetStruct("struct tm");
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->Name, "struct tm");
  EXPECT_EQ(std::get<std::string>(tm->Fields.at("tm_year")), "int");
  EXPECT_EQ(tm->Fields.size(), 9u);

  // The prefix goes before the whole C name, "struct " included.
  const auto twin = p.GetStruct("zolv_struct tm");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->Name, SupportPackagePath() + ".Tm");
  EXPECT_EQ(std::get<std::string>(twin->Fields.at("tm_year")), "TmYear");

  struct Case {
    std::string key;
    std::string twinName;
    std::string field;
    std::string cType;
    std::string goField;
  };
  const std::string noarch = SupportPackagePath() + ".";
  const std::vector<Case> cases = {
      {"div_t", noarch + "DivT", "rem", "int", "Rem"},
      {"lldiv_t", noarch + "LldivT", "quot", "long long", "Quot"},
      {"struct lconv", noarch + "Lconv", "currency_symbol", "char *", "Currency_symbol"},
      {"struct lconv", noarch + "Lconv", "int_curr_symbol", "char *", "IntCurrSymbol"},
      {"struct itimerval", noarch + "Itimeval", "it_value", "struct timeval", "ItValue"},
      {"struct termios", noarch + "Termios", "c_cc", "unsigned char[32]", "Cc"},
      {"struct rusage", noarch + "Rusage", "ru_nivcsw", "long", "Nivcsw"},
      {"struct flock", noarch + "Flock", "l_pid", "pid_t", "Pid"},
      {"struct stat", "syscall.Stat_t", "st_atime", "time_t", "Atim"},
      {"struct stat", "syscall.Stat_t", "st_blksize", "long long int", "Blksize"},
  };
  for (const Case& c : cases) {
    const auto record = p.GetStruct(c.key);
    const auto goRecord = p.GetStruct("zolv_" + c.key);
    ASSERT_NE(record, nullptr) << c.key;
    ASSERT_NE(goRecord, nullptr) << c.key;
    EXPECT_EQ(goRecord->Name, c.twinName);
    EXPECT_EQ(std::get<std::string>(record->Fields.at(c.field)), c.cType) << c.key;
    EXPECT_EQ(std::get<std::string>(goRecord->Fields.at(c.field)), c.goField) << c.key;
    EXPECT_EQ(record->Fields.size(), goRecord->Fields.size()) << c.key;
  }
  for (const auto& [key, record] : p.Structs) {
    EXPECT_EQ(record->Type, TypeOfStruct::StructType) << key;
    EXPECT_FALSE(record->IsGlobal) << key;
    // initializationStructs fills Fields alone, so FieldNames stays empty for C records and twins
    // alike.
    EXPECT_TRUE(record->FieldNames.empty()) << key;
  }
  // Each Program gets records of its own.
  Program other = NewProgram();
  // The pointer tm keeps the first record alive, so its address cannot be reused and unequal
  // pointers prove two separate objects.
  EXPECT_NE(other.GetStruct("struct tm"), tm);
}

}  // namespace
}  // namespace zolv::program
