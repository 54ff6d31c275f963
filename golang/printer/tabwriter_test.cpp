#include "golang/printer/tabwriter.h"

#include <gtest/gtest.h>

#include <string>

namespace golang::printer {
namespace {

const TabSettings kGofmt{.min_width = 0,
                         .tab_width = 8,
                         .padding = 1,
                         .pad_char = ' ',
                         .discard_empty_columns = true,
                         .tab_indent = true};
const TabSettings kFprint{
    .min_width = 8, .tab_width = 8, .padding = 1, .pad_char = '\t', .discard_empty_columns = true};

std::string Align(const TabSettings& settings, std::string_view text) {
  std::string out;
  TabWriter tw(out, settings);
  tw.Write(text);
  tw.Flush();
  return out;
}

TEST(TabWriter, AlignsColumnsOfAdjacentLines) {
  struct Case {
    const char* name;
    TabSettings settings;
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"blank padding", kGofmt, "a\tint32\nbcdefghij\t[]byte\n", "a         int32\nbcdefghij []byte\n"},
      {"tab padding", kFprint, "a\tint32\nbcdefghij\t[]byte\n", "a\t\tint32\nbcdefghij\t[]byte\n"},
      // The last cell of a line is no part of a column.
      {"trailing cell", kGofmt, "aaaa\tb\nx\n", "aaaa b\nx\n"},
      // A column only spans contiguous lines with a cell in it.
      {"blocks", kGofmt, "aaaa\tbbb\td\naa\tb\tdd\na\t\naa\tcccc\teee\n",
       "aaaa bbb d\naa   b   dd\na    \naa   cccc eee\n"},
      // A form feed ends all columns.
      {"form feed", kGofmt, "a\tx\fbbbbbb\ty\n", "a x\nbbbbbb y\n"},
      // Leading empty cells are indentation: tabs with tab_indent.
      {"indentation", kGofmt, "\tab\tc\n\td\te\n", "\tab c\n\td  e\n"},
      {"minimum width", TabSettings{.min_width = 5, .pad_char = '.'}, "a\tb\n", "a....b\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Align(c.settings, c.in), c.want) << c.name;
}

TEST(TabWriter, EscapedTextIsOpaqueAndCountsWithoutItsEscapes) {
  // The tab and line feed inside the escapes make no cells; the escapes
  // stay in the output but are not counted.
  EXPECT_EQ(Align(kGofmt, "\xff" "a\tb\xff\tx\ncc\ty\n"), "\xff" "a\tb\xff x\ncc  y\n");
  TabSettings strip = kGofmt;
  strip.strip_escapes = true;
  EXPECT_EQ(Align(strip, "\xff" "a\nb\xff\tx\nc\ty\n"), "a\nb x\nc   y\n");
  // A form feed inside escaped text stays a form feed.
  EXPECT_EQ(Align(strip, "\xff\f\xff\n"), "\f\n");
  // Widths count characters, not bytes.
  EXPECT_EQ(Align(kGofmt, "\xc3\xa9\tx\nab\ty\n"), "\xc3\xa9  x\nab y\n");
}

TEST(TabWriter, EmptyColumns) {
  // Cells ending in vertical tabs that are all empty are discarded...
  EXPECT_EQ(Align(kGofmt, "a\v\vb\nc\v\vd\n"), "a b\nc d\n");
  // ...unless discarding is off, or a cell ends in a horizontal tab.
  TabSettings keep = kGofmt;
  keep.discard_empty_columns = false;
  EXPECT_EQ(Align(keep, "a\v\vb\n"), "a  b\n");
  EXPECT_EQ(Align(kGofmt, "a\v\tb\n"), "a  b\n");
}

TEST(TabWriter, KeepsTrailingTextAndWritesAtFlush) {
  std::string out;
  TabWriter tw(out, kGofmt);
  tw.Write("x\ty\nlast");
  EXPECT_EQ(out, "");  // the column may still grow
  tw.Write(" cell");
  tw.Flush();
  EXPECT_EQ(out, "x y\nlast cell");
}

}  // namespace
}  // namespace golang::printer
