/*
 * Builds the awkward places a file can be saved to and checks what a save did to them. For each
 * entry of save_targets, make_target puts the target on disk, the caller runs the save, and
 * expect_target_outcome compares the disk with the TargetState that make_target returned. Both
 * switch on the same kind, so a new kind needs a branch in each. Separately, sources_calling
 * searches the sources for a call and expect_all_walked holds the result against a list kept by
 * hand, so that a new caller fails the test until it is listed.
 */
#include "save_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "harness.h"

namespace qtest {

namespace {

// A path without a slash comes back whole from both helpers: here npos as a length takes
// everything, and in name_of npos + 1 wraps to 0.
std::string folder_of(const std::string &path) { return path.substr(0, path.rfind('/')); }
std::string name_of(const std::string &path) { return path.substr(path.rfind('/') + 1); }

// lstat does not follow links, so a link counts as a link whatever it names.
bool lstat_is(const std::string &path, mode_t type) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

// Entries of folder that look like a temporary file left beside name.
std::vector<std::string> leftovers(const std::string &folder, const std::string &name) {
  std::vector<std::string> found;
  if (DIR *d = opendir(folder.c_str())) {
    while (dirent *e = readdir(d)) {
      const std::string n = e->d_name;
      // The name, a dot and six more characters, the shape of a mkstemp name: beside out.ps,
      // out.ps.a1B2c3 matches (6 + 7 = 13) and out.ps.bak does not.
      if (n.size() == name.size() + 7 && n.compare(0, name.size() + 1, name + ".") == 0)
        found.push_back(n);
    }
    closedir(d);
  }
  return found;
}

}  // namespace

const std::vector<SaveTarget> &save_targets() {
  static const std::vector<SaveTarget> targets = {
      {SaveTarget::LINK, "a symbolic link to a file", false, ""},
      {SaveTarget::DANGLING_LINK, "a dangling link", false, ""},
      {SaveTarget::FIFO, "a FIFO", true, "a FIFO"},
      {SaveTarget::LINK_TO_FIFO, "a link to a FIFO", true, "a FIFO"},
      {SaveTarget::DIRECTORY, "a directory", true, "a directory"},
      {SaveTarget::DEVICE, geteuid() == 0 ? "a character device" : "a link to /dev/null", true,
       "a character device"},
      {SaveTarget::PRIVATE_FILE, "a file of mode 0600", false, ""},
      {SaveTarget::MISSING_FOLDER, "a name in a missing folder", true, "does not exist"},
  };
  return targets;
}

void make_parents(const std::string &at, const std::string &folder) {
  const std::string dir = folder_of(at);
  // Starts beyond folder and its slash, so folder itself must exist. With folder /t and at
  // /t/a/b/f it makes /t/a at k = 4 and /t/a/b at k = 6; with at directly in folder it makes
  // nothing. The result of mkdir is ignored, so folders already there do no harm.
  for (size_t k = folder.size() + 1; k <= dir.size(); k++)
    if (k == dir.size() || dir[k] == '/') mkdir(dir.substr(0, k).c_str(), 0755);
}

TargetState make_target(const SaveTarget &t, const std::string &at, bool held_reader) {
  TargetState s{at, "", -1};
  const std::string dir = folder_of(at);
  switch (t.kind) {
    case SaveTarget::LINK:
      s.named = dir + "/named-file";
      write_file(s.named, "old");
      // A relative link is resolved from the folder it lies in, so this names the file just
      // written at s.named.
      EXPECT_EQ(symlink("named-file", at.c_str()), 0) << at;
      break;
    case SaveTarget::DANGLING_LINK:
      s.named = dir + "/named-later";
      EXPECT_EQ(symlink("named-later", at.c_str()), 0) << at;
      break;
    case SaveTarget::FIFO:
      EXPECT_EQ(mkfifo(at.c_str(), 0644), 0) << at;
      break;
    case SaveTarget::LINK_TO_FIFO:
      s.named = dir + "/pipe";
      EXPECT_EQ(mkfifo(s.named.c_str(), 0644), 0) << s.named;
      EXPECT_EQ(symlink("pipe", at.c_str()), 0) << at;
      break;
    case SaveTarget::DIRECTORY:
      EXPECT_EQ(mkdir(at.c_str(), 0755), 0) << at;
      break;
    case SaveTarget::DEVICE:
      if (geteuid() == 0)
        EXPECT_EQ(mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << at;
      else
        EXPECT_EQ(symlink("/dev/null", at.c_str()), 0) << at;
      break;
    case SaveTarget::PRIVATE_FILE:
      write_file(at, "old");
      EXPECT_EQ(chmod(at.c_str(), 0600), 0) << at;
      break;
    case SaveTarget::MISSING_FOLDER:
      break;
  }
  // Without O_NONBLOCK this open would itself wait for a writer.
  if (held_reader && (t.kind == SaveTarget::FIFO || t.kind == SaveTarget::LINK_TO_FIFO))
    s.reader = open(at.c_str(), O_RDONLY | O_NONBLOCK);
  return s;
}

void expect_target_outcome(const SaveTarget &t, const TargetState &made, bool answered_ok,
                           const std::string &said) {
  const std::string &at = made.at;
  // Closed before the checks, since a failed ASSERT below returns early. made keeps the old
  // descriptor number, so a target with a held reader is to be checked once only.
  if (made.reader >= 0) close(made.reader);
  // An error text is broken into lines at blanks: read as one line.
  std::string text = said;
  for (char &c : text)
    if (c == '\n') c = ' ';
  if (t.refused) {
    EXPECT_FALSE(answered_ok) << "the save of " << t.name << " answered ok";
    EXPECT_NE(text.find(t.says), std::string::npos)
        << "the refusal does not say \"" << t.says << "\"; it said:\n" << said;
  } else {
    EXPECT_TRUE(answered_ok) << "the save was refused:\n" << said;
  }
  switch (t.kind) {
    case SaveTarget::LINK:
      EXPECT_TRUE(lstat_is(at, S_IFLNK)) << "the link was replaced";
      // make_target wrote "old", so finding it again means the save never reached the named file;
      // the saved content itself must therefore differ from "old".
      EXPECT_NE(read_file(made.named), "old") << "the file the link names was not written";
      break;
    case SaveTarget::DANGLING_LINK:
      EXPECT_TRUE(lstat_is(at, S_IFLNK)) << "the link was replaced";
      EXPECT_TRUE(lstat_is(made.named, S_IFREG)) << "the file the link names was not made";
      break;
    case SaveTarget::FIFO:
      EXPECT_TRUE(lstat_is(at, S_IFIFO)) << "the FIFO was replaced";
      break;
    case SaveTarget::LINK_TO_FIFO:
      EXPECT_TRUE(lstat_is(at, S_IFLNK)) << "the link was replaced";
      EXPECT_TRUE(lstat_is(made.named, S_IFIFO)) << "the FIFO was replaced";
      break;
    case SaveTarget::DIRECTORY: {
      EXPECT_TRUE(lstat_is(at, S_IFDIR)) << "the directory was replaced";
      DIR *d = opendir(at.c_str());
      int entries = 0;
      while (d && readdir(d)) entries++;
      if (d) closedir(d);
      // An empty directory still lists "." and ".."; a directory that cannot be opened counts 0
      // and fails too.
      EXPECT_EQ(entries, 2) << "something was written into the directory";
      break;
    }
    case SaveTarget::DEVICE:
      EXPECT_TRUE(lstat_is(at, geteuid() == 0 ? S_IFCHR : S_IFLNK)) << "the device was replaced";
      break;
    case SaveTarget::PRIVATE_FILE: {
      struct stat st;
      ASSERT_EQ(lstat(at.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      // The mask takes in the set-id and sticky bits as well as the permissions. A save that puts
      // a new file in place of the old one must carry the mode over to pass.
      EXPECT_EQ(st.st_mode & 07777, 0600u) << "the mode was not kept";
      EXPECT_NE(read_file(at), "old") << "the file was not written";
      break;
    }
    case SaveTarget::MISSING_FOLDER: {
      struct stat st;
      EXPECT_NE(lstat(folder_of(at).c_str(), &st), 0) << "the missing folder was made";
      break;
    }
  }
  if (!t.missing_folder()) {
    EXPECT_EQ(leftovers(folder_of(at), name_of(at)), std::vector<std::string>{})
        << "a temporary file was left beside the target";
  }
}

std::vector<std::string> sources_calling(const std::string &root, const std::string &dir,
                                         const std::regex &call, const std::string &skip) {
  std::vector<std::string> out;
  DIR *d = opendir((dir.empty() ? root : root + "/" + dir).c_str());
  // A folder that cannot be opened yields an empty list, not an error; a wrong root then shows up
  // in expect_all_walked as listed files that were not found.
  if (!d) return out;
  while (dirent *e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string rel = dir.empty() ? name : dir + "/" + name;
    // A symbolic link to a folder is not DT_DIR, so it is not entered and the walk cannot go round
    // in a loop.
    if (e->d_type == DT_DIR) {
      const std::vector<std::string> more = sources_calling(root, rel, call, skip);
      out.insert(out.end(), more.begin(), more.end());
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0 && rel != skip &&
               std::regex_search(read_file(root + "/" + rel), call)) {
      out.push_back(rel);
    }
  }
  closedir(d);
  return out;
}

void expect_all_walked(const std::vector<std::string> &found,
                       const std::map<std::string, std::string> &walked, const char *title) {
  std::string missing, list;
  for (const std::string &f : found) {
    // The lookup is by exact text, so the keys of walked must be spelled as sources_calling
    // returns them, from root with slashes.
    const auto it = walked.find(f);
    if (it == walked.end())
      missing += "\n  " + f;
    else
      list += "  " + f + ": " + it->second + "\n";
  }
  EXPECT_EQ(missing, "") << "files that open a file and that no sweep walks: add them to the "
                            "sweeps, or say why not";
  for (const auto &w : walked)
    EXPECT_NE(std::find(found.begin(), found.end(), w.first), found.end())
        << w.first << " opens no file through the helper any more: take it out of the list";
  printf("%s\n%s", title, list.c_str());
}

}  // namespace qtest
