// "part: group" driven as a driver drives it, on the mixed model read by the
// real stand-in server.  A selection of parts that the grouping gathers into
// a group answers ok and the group is in a context saved afterwards; one
// that would make no group (a part alone, one part listed twice) answers
// ERROR with a message saying why, and nothing of it is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_proc.h"
#include "model_client.h"

namespace {

class GroupLinesClient : public qtest::ModelClientTest {};

TEST_F(GroupLinesClient, AGroupLineAnswersWhatItMade) {
  struct Row {
    const char *what;
    const char *ids;   // the selection block's id line
    const char *name;  // the group's name, unique to the row
    const char *answer;
  };
  // The refusals come first: the parts are still outside every group then.
  const std::vector<Row> rows = {
      {"one part", " 1", "Alone", "ERROR"},
      {"one part listed twice", " 2 2", "Twice", "ERROR"},
      {"two parts of one type", " 1 2", "Pair", "ok"},
  };
  const std::string refusal = "A group needs two or more different parts of one case";
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    for (const std::string line : {"part: select_begin", r.ids, "part: select_end"})
      ASSERT_EQ(send(line), "ok") << line << c_->client->err();
    const size_t from = c_->client->err().size();
    EXPECT_EQ(send(std::string("part: group ") + r.name), r.answer);
    const std::string said = c_->client->err().substr(from);
    const bool refused = std::string(r.answer) == "ERROR";
    EXPECT_EQ(said.find(refusal) != std::string::npos, refused) << said;
    // What the line made is what a saved context holds.
    const std::string ctx = files_->file("saved.ctx");
    ASSERT_EQ(send("file: save_context " + ctx), "ok") << c_->client->err();
    const std::string saved = qtest::read_file(ctx);
    const size_t grouping = saved.find("# Part grouping commands.");
    ASSERT_NE(grouping, std::string::npos) << saved;
    EXPECT_EQ(saved.find(r.name, grouping) != std::string::npos, !refused) << saved.substr(grouping);
  }
}

}  // namespace
