// Connection settings: the defaults file (reader, writer, -iwd), the Apply
// logic after the first connection, the "connect:" commands and the
// "connect interface" archive section.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/command_dlog.h"
#include "connect_fixture.h"

using contest::ConnectTest;

namespace {

// The four text settings of a slot, copied out of the globals so that one expectation compares
// them together. Con_mode and Online are not part of it and are checked on their own.
struct Slot {
  std::string mach, exec, work, login;
};

Slot slot(int s) { return {Con_mach[s], Con_exec[s], Con_work[s], Con_loginid[s]}; }

bool operator==(const Slot &a, const Slot &b) {
  return a.mach == b.mach && a.exec == b.exec && a.work == b.work && a.login == b.login;
}
// gtest uses this operator to print a slot when an expectation fails. An empty field shows as
// nothing between two bars, as in {m|e||l} for a slot without a directory.
std::ostream &operator<<(std::ostream &o, const Slot &s) {
  return o << "{" << s.mach << "|" << s.exec << "|" << s.work << "|" << s.login << "}";
}

// Builds a block with its keys in the order the writer uses, so the same text serves as input for
// the reader and as the exact content expected from the writer. An empty value keeps the blank
// behind its key: an empty d gives the line "directory ".
std::string block(const std::string &m, const std::string &e, const std::string &d,
                  const std::string &l) {
  return "server\nmachine " + m + "\nexecutable " + e + "\ndirectory " + d + "\nlogin_id " + l +
         "\n";
}

}  // namespace

// A value is the rest of its line (blanks inside kept, blanks at its ends
// dropped) up to its field's 254 characters; a longer value is refused with
// the file and line named: no value comes back cut without a word.
TEST_F(ConnectTest, DefaultsFileIsReadBlockByBlock) {
  std::string long_value(254, 'v'), too_long(255, 'w'), far_too_long(5000, 'x');
  // The numbers show which block landed in which slot: m16 belongs in slot 16, and m17 must not
  // replace it.
  std::string seventeen;
  for (int i = 1; i <= 17; i++)
    seventeen += block("m" + std::to_string(i), "e" + std::to_string(i), "d", "l");
  // one and two are what slots 1 and 2 must hold after the read. %F in a message stands for the
  // path of the defaults file, which is known only at run time.
  struct Case {
    const char *name;
    std::string text;
    Slot one, two;
    const char *message;  // on standard error, "" none
  } cases[] = {
      {"header only", "server\n", {}, {}, ""},
      {"two blocks, blank lines, a key without value, values with blanks",
       block("alpha", "/opt/srv", "/data/run", "") + "\n   \n" +
           "backend\nmachine   beta extra words  \t\nmachine gamma\nexecutable e2 -readerdbg\r\n"
           "directory\nlogin_id bob\n",
       {"alpha", "/opt/srv", "/data/run", ""},
       {"beta extra words", "e2 -readerdbg", "", "bob"},
       ""},
      {"a value of 254 characters is read whole",
       "server\nmachine " + long_value + "\nlogin_id x\n",
       {long_value, "", "", "x"},
       {},
       ""},
      {"longer values are refused, the file and line named",
       "server\nmachine m\nexecutable " + too_long + "\ndirectory " + far_too_long +
           "\nlogin_id " + too_long + "\n" + block("b", "y", "z", "w"),
       {"m", "", "", ""},
       {"b", "y", "z", "w"},
       "%F, line 3: the value of \"executable\" is longer than 254 characters; it is ignored.\n"
       "%F, line 4: the value of \"directory\" is longer than 254 characters; it is ignored.\n"
       "%F, line 5: the value of \"login_id\" is longer than 254 characters; it is ignored.\n"},
      {"a value holding a NUL byte is refused",
       std::string("server\nmachine m") + '\0' + "n\nlogin_id l\n",
       {"", "", "", "l"},
       {},
       "%F, line 2: the value of \"machine\" holds a NUL byte; it is ignored.\n"},
      {"a block without login_id swallows the next header",
       "server\nmachine a\nexecutable x\n" + block("b", "y", "z", "w"),
       {"a", "x", "", ""},
       {},
       "Incorrect quivane.connect.default file format.\n"},
      {"a bad header stops reading", "plotter\n" + block("b", "y", "z", "w"), {}, {},
       "Expected the name 'server' or 'plotter'.\nIncorrect quivane.connect.default file format.\n"},
      {"17 blocks: the first 16 stand, the rest is ignored", seventeen, {"m1", "e1", "d", "l"},
       {"m2", "e2", "d", "l"},
       "Too many server/cases in quivane.connect.default, ignoring rest of file.\n"},
  };
  for (const Case &c : cases) {
    // Without this, values from the case before would still stand in the fields that the reader
    // leaves alone.
    contest::clear_slots();
    qtest::write_file(defaults_path(), c.text);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The result is 1 for malformed files too. Such a file shows only in the message, and what was
    // read ahead of the fault stays in the slots.
    EXPECT_EQ(connect_get_default(), 1) << c.name;
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(slot(1), c.one) << c.name;
    EXPECT_EQ(slot(2), c.two) << c.name;
    std::string message = c.message;
    // Replaces every %F, as one message can name the file several times.
    for (size_t at; (at = message.find("%F")) != std::string::npos;)
      message.replace(at, 2, defaults_path());
    EXPECT_EQ(err, message) << c.name;
    EXPECT_NE(out.find("Connection information read from:\n'" + defaults_path() + "'"),
              std::string::npos)
        << c.name << ": " << out;
  }
  // This holds only while that case is the last in the table, because each round begins by
  // emptying the slots.
  EXPECT_EQ(slot(16), (Slot{"m16", "e16", "d", "l"}));  // left by the 17-block case
}

// The writer writes the first case's settings (slot 1), whatever the
// defaults for later cases (slot 0) hold, as the reader gives them back,
// values with blanks included, and refuses (writing nothing) a value that
// would not read back.
TEST_F(ConnectTest, DefaultsFileReadsBackWhatItWrites) {
  // Blanks inside the values and a login at the 254-character limit are the hardest values that
  // must still come back unchanged.
  const Slot written{"my host", "quivane7.server -readerdbg", "/data/my run dir",
                     std::string(254, 'l')};
  snprintf(Con_mach[1], CON_TEXT, "%s", written.mach.c_str());
  snprintf(Con_exec[1], CON_TEXT, "%s", written.exec.c_str());
  snprintf(Con_work[1], CON_TEXT, "%s", written.work.c_str());
  snprintf(Con_loginid[1], CON_TEXT, "%s", written.login.c_str());
  // Different values in slot 0 make a writer that took the wrong slot fail the comparison below.
  snprintf(Con_mach[0], CON_TEXT, "later");
  snprintf(Con_exec[0], CON_TEXT, "other.server");
  ASSERT_EQ(connect_write_default(), 1);
  // Kept for the refusals further down, each of which must leave exactly these bytes in the file.
  std::string text = qtest::read_file(defaults_path());
  // The slots are emptied so that the comparison sees what the reader brings back, not what was
  // set above.
  contest::clear_slots();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(connect_get_default(), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(slot(1), written);

  // Each of these would come back changed. Blanks and a carriage return at the ends are dropped by
  // the reader, and "/two\nlines" would be read as the directory "/two" followed by a separate
  // line "lines".
  for (const char *bad : {" /lead", "/trail ", "/two\nlines", "/cr\r"}) {
    // The executable is a plain value, so the directory is the only one the writer can object to,
    // and the message must name it.
    snprintf(Con_exec[1], CON_TEXT, "quivane7.server");
    snprintf(Con_work[1], CON_TEXT, "%s", bad);
    testing::internal::CaptureStderr();
    EXPECT_EQ(connect_write_default(), -1) << bad;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(defaults_path() + " not written: its directory \"" + bad +
                       "\" would not read back"),
              std::string::npos)
        << err;
    EXPECT_EQ(qtest::read_file(defaults_path()), text) << bad;  // left as it was
  }
}

// The current directory is searched before the home directory, so this test relies on being run
// where no defaults file lies.
TEST_F(ConnectTest, NoDefaultsFileGivesMinusOne) {
  EXPECT_EQ(connect_get_default(), -1);
  // An empty home directory is a case of its own: there is no per-user path to build, and the
  // answer must still be -1.
  User_home_directory[0] = '\0';
  EXPECT_EQ(connect_get_default(), -1);
}

TEST_F(ConnectTest, IgnoreWorkingDirOptionIsSeenBeforeTheFileIsRead) {
  qtest::write_file(defaults_path(), block("m", "e", "/data/run", "l"));
  const char *argv[] = {"quivane7", "-c", "host", "-iwd", nullptr};
  // The scan has to come before the read, because the flag acts while the file is being read: the
  // directory stays empty although the file says /data/run. The count of 4 leaves out the closing
  // null.
  connect_prescan_args(4, const_cast<char **>(argv));
  EXPECT_EQ(Ignore_working_dir, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(connect_get_default(), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(slot(1), (Slot{"m", "e", "", "l"}));

  // The option must match as a whole word, so "-iwdx" may not set the flag.
  Ignore_working_dir = 0;
  const char *plain[] = {"quivane7", "-iwdx", nullptr};
  connect_prescan_args(2, const_cast<char **>(plain));
  EXPECT_EQ(Ignore_working_dir, 0);
}

// After the first connection, "Update Server Defaults" stores the typed
// values in slot 0 only (the defaults of cases added later), starts
// nothing, records the "default" lines and rewrites the defaults file with
// the first case's settings (slot 1), which read back into slot 1.
TEST_F(ConnectTest, UpdateServerDefaultsRewritesTheFileWithTheFirstCasesSettings) {
  // The record file has to be open before the settings are applied, or the "connect:" lines
  // compared below would not reach it.
  std::string rec = start_user_record();
  Connected_server_once = 1;
  Online[1] = 1;
  snprintf(Con_mach[1], CON_TEXT, "oldhost");
  snprintf(Con_exec[1], CON_TEXT, "old.server");
  // Starting on slot 1 shows that the move to slot 0 is made by the call itself, which also
  // records it as "connect: default".
  Con_prog = 1;
  // The last argument is the connection type: 0 is recorded as "type auto", and the call with 1 at
  // the end of this test sets Con_mode[0] to 1.
  EXPECT_EQ(connect_apply_fields("newhost", "/opt/new.server", "/data/new", "ann", 0), 1);
  EXPECT_EQ(Con_prog, 0);
  EXPECT_EQ(slot(0), (Slot{"newhost", "/opt/new.server", "/data/new", "ann"}));
  EXPECT_EQ(slot(1), (Slot{"oldhost", "old.server", "", ""}));
  EXPECT_EQ(qtest::read_file(defaults_path()), block("oldhost", "old.server", "", ""));
  EXPECT_EQ(qtest::read_file(rec),
            "VERSION 7.10\n"
            "connect: default\n"
            "connect: machine newhost\n"
            "connect: executable /opt/new.server\n"
            "connect: directory /data/new\n"
            "connect: login_id ann\n"
            "connect: type auto\n");

  // Empty fields: slot 0 gets the default executable; the file keeps the
  // first case's settings, empty keys with nothing behind.
  EXPECT_EQ(connect_apply_fields("", "", "", "", 0), 1);
  EXPECT_EQ(slot(0), (Slot{"", "quivane7.server", "", ""}));
  EXPECT_EQ(qtest::read_file(defaults_path()),
            "server\nmachine oldhost\nexecutable old.server\ndirectory \nlogin_id \n");

  // With the slots emptied and the file replaced by hand, the values in slot 1 can come only from
  // the read.
  contest::clear_slots();
  qtest::write_file(defaults_path(), block("newhost", "/opt/new.server", "/data/new", "ann"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(connect_get_default(), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(slot(1), (Slot{"newhost", "/opt/new.server", "/data/new", "ann"}));

  // A manual connection leaves the file alone.
  Connected_server_once = 1;
  EXPECT_EQ(connect_apply_fields("h", "x", "", "", 1), 1);
  // clear_slots set the mode to 0 above, so the manual call has to raise it to 1.
  EXPECT_EQ(Con_mode[0], 1);
  EXPECT_EQ(qtest::read_file(defaults_path()), block("newhost", "/opt/new.server", "/data/new", "ann"));
}

TEST_F(ConnectTest, DefaultsFileInTheCurrentDirectoryComesFirst) {
  qtest::TempDir cwd("concwd");
  char old[4096];
  // The old directory is needed to go back, since the current directory belongs to the whole
  // process and would carry over into later tests.
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(cwd.path().c_str()), 0);
  qtest::write_file(cwd.file(CON_DEFAULT_FILE), block("here", "e", "d", "l"));
  qtest::write_file(defaults_path(), block("home", "e", "d", "l"));
  testing::internal::CaptureStdout();
  // Results are kept in variables and checked after the return to the old directory. An ASSERT
  // that failed between the two chdir calls would leave the test early and the process in the
  // wrong directory.
  int r = connect_get_default();
  testing::internal::GetCapturedStdout();
  qtest::write_file(cwd.file(CON_DEFAULT_FILE), "stale\n");  // rewritten whole below
  Connected_server_once = 1;
  // "written" goes to slot 0, so it must not turn up in the file, which holds slot 1 with the
  // machine "here".
  int w = connect_apply_fields("written", "e", "", "", 0);
  std::string here = qtest::read_file(cwd.file(CON_DEFAULT_FILE));
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Con_mach[1], std::string("here"));
  EXPECT_EQ(w, 1);
  EXPECT_EQ(here, block("here", "e", "d", "l"));  // the first case's settings, as read
  // With a defaults file in the current directory, the one under the home directory is neither
  // read nor rewritten.
  EXPECT_EQ(qtest::read_file(defaults_path()), block("home", "e", "d", "l"));
}

TEST_F(ConnectTest, ConnectCommandsSetTheWorkingSlot) {
  // The lines run in order and build on one another, starting from the empty slot 1 that SetUp
  // selects, so moving a row can change the final state checked after the loop.
  struct Case {
    const char *line;
    int result;          // cmd_process: >= 0 category index, -1 failure
    const char *message; // on standard error, "" none
  } cases[] = {
      {"connect: machine host7", 1, ""},
      {"connect: executable /opt/q.server", 1, ""},
      {"connect: directory /data/run", 1, ""},
      {"connect: login_id carol", 1, ""},
      {"connect: type manual", 1, ""},
      {"connect: plotter", 1, ""},
      {"connect: directory ??Which directory?", 1, ""},   // no answer: empty
      {"connect: machine ??Which machine?", -1, "ERROR: No value entered.  Error processing commands.\n"},
      {"connect: type sideways", -1, "connect: type -> Incorrect parameter."},
      {"connect: frobnicate", -1, "ERROR: connect: Bad command for this category.\n"},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    int r = cmd_process(c.line);
    std::string err = testing::internal::GetCapturedStderr();
    // Success is a category index, which depends on the installed table, so anything from 0 up is
    // folded into 1 before it is compared.
    EXPECT_EQ(r >= 0 ? 1 : -1, c.result) << c.line;
    if (*c.message)
      EXPECT_NE(err.find(c.message), std::string::npos) << c.line << ": " << err;
    else
      EXPECT_EQ(err, "") << c.line;
  }
  EXPECT_EQ(slot(1), (Slot{"host7", "/opt/q.server", "", "carol"}));
  EXPECT_EQ(Con_mode[1], 1);

  // "default" moves the working slot to 0, so the type and machine lines after it change slot 0,
  // until "backend" moves back to slot 1.
  EXPECT_GE(cmd_process("connect: default"), 0);
  EXPECT_EQ(Con_prog, 0);
  EXPECT_GE(cmd_process("connect: type auto"), 0);
  EXPECT_GE(cmd_process("connect: machine zero"), 0);
  EXPECT_EQ(Con_mode[0], 0);
  EXPECT_EQ(Con_mach[0], std::string("zero"));
  EXPECT_GE(cmd_process("connect: backend"), 0);
  EXPECT_EQ(Con_prog, 1);

  // The working slot is 1 again, and marking it online makes "connect" fail with a message instead
  // of starting a server.
  Online[1] = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(cmd_process("connect: connect"), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: Connection already exists.\n"),
            std::string::npos);

  // Cases count from 0, while slot 0 holds the defaults for later cases, so case 2 has its
  // settings in slot 3, the value Con_prog must take below.
  Case_num = 2;
  int cat = cmd_find_category("connect:");
  ASSERT_GE(cat, 0);
  // The flag is raised by hand, so that the 0 checked afterwards is the work of connect_ref.
  Cmds_cat[cat].refresh_needed = 1;
  connect_ref(cat);
  EXPECT_EQ(Con_prog, 3);
  EXPECT_EQ(Cmds_cat[cat].refresh_needed, 0);
}

// The section is written field by field (17,868 bytes); a restore only
// reports the saved automatic connections and changes nothing.
TEST_F(ConnectTest, ArchiveSectionRoundTrip) {
  Case_cnt = 2;
  Case_info[0] = {1, "Case 1"};
  Case_info[1] = {1, "Wing"};
  // Slot 3 is online although Case_cnt is 2, and the report below still lists hostC: it goes by
  // Online and Con_mode, not by the number of cases.
  Online[1] = Online[2] = Online[3] = 1;
  Con_mode[2] = 1;  // manual: not reported
  Con_mode[3] = 0;
  auto set = [](int s, const char *m, const char *e, const char *d, const char *l) {
    snprintf(Con_mach[s], CON_TEXT, "%s", m);
    snprintf(Con_exec[s], CON_TEXT, "%s", e);
    snprintf(Con_work[s], CON_TEXT, "%s", d);
    snprintf(Con_loginid[s], CON_TEXT, "%s", l);
  };
  set(1, "hostA", "/opt/a.server", "/runs/a", "alice");
  set(2, "hostB", "b.server", "", "");
  set(3, "hostC", "c.server", "/runs/c", "");

  std::string path = dir.file("connect.sec");
  FILE *fp = fopen(path.c_str(), "wb");
  ASSERT_NE(fp, nullptr);
  // The second argument is the mode: 0 writes the section, 2 reads it back, and 4, used at the
  // end, does nothing.
  EXPECT_EQ(connect_bkup(fp, 0), 1);
  fclose(fp);
  std::string bytes = qtest::read_file(path);
  // The size adds up as 8 bytes of head, 384 for 16 case records of 24, 68 each for the 17 values
  // of Online and Con_mode, and 4 texts of 255 bytes for each of 17 slots: 8 + 384 + 68 + 68 +
  // 17340 = 17868.
  ASSERT_EQ(bytes.size(), (size_t)CON_BKUP_BYTES);
  // The last four of these bytes are the case count, 2, with the high byte first, the order the
  // integers below use as well.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x40\xE0\x00\x00\x00\x00\x00\x02", 8));
  // Skips the head, record 0 and the 4-byte active flag of record 1, which puts the name at byte
  // 36.
  EXPECT_EQ(bytes.substr(8 + 24 + 4, 4), "Wing");                 // case record 1's name
  EXPECT_EQ(bytes.substr(8 + 384 + 4, 4), std::string("\0\0\0\1", 4));  // Online[1]
  EXPECT_EQ(bytes.substr(8 + 384 + 68 + 8, 4), std::string("\0\0\0\1", 4));  // Con_mode[2]
  // The texts lie slot by slot, so slot 1 begins one group of four texts after the integers, at
  // 528 + 1020 = 1548. Within a slot the order is machine, executable, directory, login, which
  // puts the login at 1548 + 765 = 2313.
  size_t slot1 = 8 + 384 + 68 + 68 + 4 * CON_TEXT;
  EXPECT_EQ(bytes.substr(slot1, 6), std::string("hostA\0", 6));
  EXPECT_EQ(bytes.substr(slot1 + 3 * CON_TEXT, 6), std::string("alice\0", 6));

  // Reset, then restore: nothing of the running client changes.
  contest::clear_slots();
  // Differs from the 2 in the section, so a restore that took over the saved count would be
  // noticed.
  Case_cnt = 1;
  fp = fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(connect_bkup(fp, 2), 1);
  std::string err = testing::internal::GetCapturedStderr();
  // The section is read to its end although none of it is applied, which leaves the stream just
  // behind it.
  EXPECT_EQ(ftell(fp), CON_BKUP_BYTES);
  fclose(fp);
  EXPECT_EQ(Case_cnt, 1);
  EXPECT_EQ(slot(1), Slot{});
  EXPECT_EQ(Online[1], 0);
  const std::string details =
      "Backup connection information indicates that the server\n"
      "connection was automatic with the following details:\n";
  // The notice at the top and the row of stars at the end come once, the details once for each
  // automatic slot. An empty login keeps its label, as hostC shows.
  EXPECT_EQ(err,
            "***\n***This backup restore info. is provided for informational purposes only.***\n***\n" +
                details +
                "Connection Machine: hostA\nConnection Executable: /opt/a.server\n"
                "Connection Working Directory: /runs/a\nConnection Login ID: alice\n\n" +
                details +
                "Connection Machine: hostC\nConnection Executable: c.server\n"
                "Connection Working Directory: /runs/c\nConnection Login ID: \n\n"
                "*********************************************************\n\n");

  // A short section fails; other modes do nothing.
  qtest::write_file(path, bytes.substr(0, CON_BKUP_BYTES - 1));
  fp = fopen(path.c_str(), "rb");
  testing::internal::CaptureStderr();
  // The file lacks only its last byte, and that is enough to make the restore fail.
  EXPECT_EQ(connect_bkup(fp, 2), -1);
  // rfind from position 0 can match only at the start, so this asks for the function's name as a
  // prefix and leaves the rest of the message open.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("connect_bkup:", 0), 0u);
  // The same truncated file does not matter to mode 4, which must still answer 1.
  EXPECT_EQ(connect_bkup(fp, 4), 1);
  fclose(fp);
}
