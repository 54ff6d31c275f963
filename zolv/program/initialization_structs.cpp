// The predefined C library records that every Program knows.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/panic.h"
#include "zolv/program/library_tables.h"
#include "zolv/program/program.h"

namespace zolv::program {

namespace {

// One C library record: its C fields with their C types, and the Go type
// that stands for it with the Go field name of each C field, in C order.
struct predefinedRecord {
  std::string key;
  std::vector<std::pair<std::string, std::string>> cFields;
  std::string goType;
  std::vector<std::string> goFields;
};

// Fields that share one C type.
std::vector<std::pair<std::string, std::string>> fieldsOf(std::initializer_list<const char*> names,
                                                          const char* type) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const char* name : names) fields.emplace_back(name, type);
  return fields;
}

std::vector<std::pair<std::string, std::string>> join(
    std::initializer_list<std::vector<std::pair<std::string, std::string>>> parts) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& part : parts) fields.insert(fields.end(), part.begin(), part.end());
  return fields;
}

std::vector<predefinedRecord> predefinedRecords() {
  const std::string noarch = SupportPackagePath() + ".";
  // The spellings below reach the output as they are: the Go type of
  // struct itimerval is Itimeval, and the lconv fields are spelled
  // Currency_symbol and IntCurrSymbol.
  return {
      {"div_t", fieldsOf({"quot", "rem"}, "int"), noarch + "DivT", {"Quot", "Rem"}},
      {"ldiv_t", fieldsOf({"quot", "rem"}, "long int"), noarch + "LdivT", {"Quot", "Rem"}},
      {"lldiv_t", fieldsOf({"quot", "rem"}, "long long"), noarch + "LldivT", {"Quot", "Rem"}},
      {"struct lconv", fieldsOf({"currency_symbol", "int_curr_symbol"}, "char *"), noarch + "Lconv",
       {"Currency_symbol", "IntCurrSymbol"}},
      {"struct tm",
       fieldsOf({"tm_sec", "tm_min", "tm_hour", "tm_mday", "tm_mon", "tm_year", "tm_wday", "tm_yday",
                 "tm_isdst"},
                "int"),
       noarch + "Tm",
       {"TmSec", "TmMin", "TmHour", "TmMday", "TmMon", "TmYear", "TmWday", "TmYday", "TmIsdst"}},
      {"struct itimerval", fieldsOf({"it_interval", "it_value"}, "struct timeval"), noarch + "Itimeval",
       {"ItInterval", "ItValue"}},
      {"struct timeval", fieldsOf({"tv_sec", "tv_usec"}, "long"), noarch + "Timeval", {"TvSec", "TvUsec"}},
      {"struct timezone", fieldsOf({"tz_minuteswest", "tz_dsttime"}, "long"), noarch + "Timezone",
       {"TzMinuteswest", "TzDsttime"}},
      {"struct termios",
       join({fieldsOf({"c_iflag", "c_oflag", "c_cflag", "c_lflag"}, "unsigned int"),
             fieldsOf({"c_cc"}, "unsigned char[32]")}),
       noarch + "Termios",
       {"Iflag", "Oflag", "Cflag", "Lflag", "Cc"}},
      {"struct rusage",
       join({fieldsOf({"ru_utime", "ru_stime"}, "struct timeval"),
             fieldsOf({"ru_maxrss", "ru_ixrss", "ru_idrss", "ru_isrss", "ru_minflt", "ru_majflt", "ru_nswap",
                       "ru_inblock", "ru_oublock", "ru_msgsnd", "ru_msgrcv", "ru_nsignals", "ru_nvcsw",
                       "ru_nivcsw"},
                      "long")}),
       noarch + "Rusage",
       {"Utime", "Stime", "Maxrss", "Ixrss", "Idrss", "Isrss", "Minflt", "Majflt", "Nswap", "Inblock",
        "Oublock", "Msgsnd", "Msgrcv", "Nsignals", "Nvcsw", "Nivcsw"}},
      {"struct winsize", fieldsOf({"ws_row", "ws_col", "ws_xpixel", "ws_ypixel"}, "unsigned short"),
       noarch + "Winsize",
       {"Row", "Col", "Xpixel", "Ypixel"}},
      {"struct flock",
       join({fieldsOf({"l_type", "l_whence"}, "short"), fieldsOf({"l_start", "l_len"}, "off_t"),
             fieldsOf({"l_pid"}, "pid_t")}),
       noarch + "Flock",
       {"Type", "Whence", "Start", "Len", "Pid"}},
      // Go's own syscall.Stat_t, written without an import path.
      {"struct stat",
       join({fieldsOf({"st_dev", "st_ino"}, "unsigned long long"), fieldsOf({"st_mode"}, "unsigned int"),
             fieldsOf({"st_nlink"}, "unsigned long long"), fieldsOf({"st_uid", "st_gid"}, "unsigned int"),
             fieldsOf({"st_rdev"}, "unsigned long long"),
             fieldsOf({"st_size", "st_blksize", "st_blocks"}, "long long int"),
             fieldsOf({"st_atime", "st_mtime", "st_ctime"}, "time_t")}),
       "syscall.Stat_t",
       {"Dev", "Ino", "Mode", "Nlink", "Uid", "Gid", "Rdev", "Size", "Blksize", "Blocks", "Atim", "Mtim",
        "Ctim"}},
  };
}

std::shared_ptr<Struct> predefinedStruct(std::string name) {
  auto s = std::make_shared<Struct>();
  s->Name = std::move(name);
  s->IsGlobal = false;
  s->Type = TypeOfStruct::StructType;
  return s;
}

}  // namespace

// Each record goes under its C name, with the C type of every field, and a
// twin goes under "zolv_" and the C name, named by the Go type, mapping each
// C field to its Go field name.
void Program::initializationStructs() {
  for (const predefinedRecord& record : predefinedRecords()) {
    std::shared_ptr<Struct> c = predefinedStruct(record.key);
    for (const auto& [field, type] : record.cFields) c->Fields[field] = type;
    Structs[record.key] = std::move(c);

    std::shared_ptr<Struct> twin = predefinedStruct(record.goType);
    for (size_t i = 0; i < record.cFields.size(); i++) {
      twin->Fields[record.cFields[i].first] = base::At(record.goFields, i);
    }
    Structs["zolv_" + record.key] = std::move(twin);
  }
}

}  // namespace zolv::program
