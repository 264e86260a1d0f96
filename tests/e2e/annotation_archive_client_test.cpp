// The annotation of a session of the real client goes through a full
// backup archive: a text made by command lines over the mixed model is
// saved with "file: save_full_backup", deleted, and brought back with
// "file: restore_full_backup", which shows the same picture again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model_client.h"

namespace {

// Pixels of a and b that differ by more than a few levels in a channel.
long differing(const qtest::Pixels &a, const qtest::Pixels &b) {
  if (!a.ok() || a.w != b.w || a.h != b.h) return -1;
  long n = 0;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++) {
      const unsigned char *p = a.at(x, y), *q = b.at(x, y);
      for (int k = 0; k < 3; k++)
        if (std::abs(p[k] - q[k]) > 8) {
          n++;
          break;
        }
    }
  return n;
}

class AnnotationArchiveClient : public qtest::ModelClientTest {};

TEST_F(AnnotationArchiveClient, ADeletedTextComesBackFromTheArchive) {
  for (const char *line :
       {"text: new_text Archived note", "text: select_begin", "0", "text: select_end",
        "text: location_x 0.05", "text: location_y 0.1", "text: size 70", "text: rgb 1 1 0"})
    ASSERT_EQ(send(line), "ok") << line << "\n" << c_->client->err();
  const qtest::Pixels before = shot("before");
  ASSERT_TRUE(before.ok());

  const std::string archive = files_->file("annotated.archive");
  ASSERT_EQ(send("file: save_full_backup " + archive), "ok") << c_->client->err();
  ASSERT_EQ(send("text: delete"), "ok");
  const qtest::Pixels deleted = shot("deleted");
  EXPECT_GT(differing(before, deleted), 200) << "the text was drawn and is gone";

  ASSERT_EQ(send("file: restore_full_backup " + archive), "ok") << c_->client->err();
  const qtest::Pixels after = shot("after");
  EXPECT_LE(differing(before, after), before.w * before.h / 1000) << "the text is back";
}

}  // namespace
