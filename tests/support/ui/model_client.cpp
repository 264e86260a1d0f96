#include "model_client.h"

#include <chrono>
#include <vector>

#include "client_proc.h"

namespace qtest {

void ModelClientTest::SetUp() {
  const std::string D = test_data();
  files_ = std::make_unique<TempDir>("qmodelclient");
  write_file(files_->file("build.cmd"),
             "VERSION 7.1\ndata_partbuild: begin\ndata_partbuild: select_all\n"
             "data_partbuild: create\ndata_partbuild: end\n" + start_lines());
  std::vector<std::string> args{"-c", "-case", D + model_file(), "-p", files_->file("build.cmd")};
  for (const std::string &o : start_options()) args.push_back(o);
  c_ = std::make_unique<DrivenClient>(args, home_dir(), screen_width(), screen_height());
  ASSERT_TRUE(c_->xvfb.ok());
  // The client serves its driver once its start is done (server, case and
  // command file), as late as the machine's load makes it.
  ASSERT_EQ(c_->connect_driver(), "Hello Command Driver") << c_->client->err();
  ASSERT_EQ(send("command: delay 0"), "ok") << c_->client->err();
}

void ModelClientTest::TearDown() {
  if (!c_ || !c_->driver.connected()) return;
  EXPECT_TRUE(c_->driver.send_only("quit"));
  EXPECT_EQ(c_->client->wait_exit(std::chrono::seconds(30)), 0) << c_->client->err();
}

std::string ModelClientTest::send(const std::string &line) { return c_->driver.send(line, 30000); }

Pixels settled_graphics(DrivenClient &c, const std::string &path,
                        std::set<unsigned long> *colours,
                        const std::function<bool(const std::set<unsigned long> &)> &accept) {
  std::set<unsigned long> seen;
  // A capture, its text and whether the window could be read.
  auto capture = [&](std::string *text) {
    seen.clear();
    int w = 0, h = 0;
    const bool ok = graphics_window_ppm(c.xvfb.display(), path, &seen, &w, &h);
    *text = ok ? read_file(path) : std::string();
    return ok && !text->empty();
  };
  // Looked at after each drawing: a capture equal to the one before, with
  // a driven line handled between the two (the client handles its X events
  // between lines), and taking accept's colours.  Any drawing after the
  // wait's mark wakes it again, so a picture that changed between the two
  // is looked at anew once it has been drawn.
  std::string previous;
  wait_for_screen(c.xvfb.display(), [&] {
    std::string now;
    if (capture(&now) && now == previous && (!accept || accept(seen))) return true;
    c.driver.send("command: delay 0", 30000);
    if (!capture(&previous)) previous.clear();
    return !previous.empty() && previous == now && (!accept || accept(seen));
  }, 60000);
  if (colours) *colours = seen;
  return read_pixels(path);
}

Pixels ModelClientTest::shot(const std::string &name) {
  return settled_graphics(*c_, files_->file(name + ".ppm"));
}

}  // namespace qtest
