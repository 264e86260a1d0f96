// Message boxes as real widgets on the test X server.
#include <cstring>
#include <gtest/gtest.h>
// After gtest: X defines None.
#include <X11/IntrinsicP.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>

#include <string>
#include <vector>

#include "kept_value.h"
#include "ui/general_windep.h"
#include "ui/mainwin_state.h"
#include "ui/widgen.h"
#include "xt_shell.h"

namespace {

class UiMessages : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(qtest::xt_shell().ok) << "no X display"; }
};

TEST_F(UiMessages, ErrorBoxHoldsTheTextAndTheSecondErrorReplacesIt) {
  disperr("Couldn't open file /no/such.");
  ASSERT_NE(Err_dialog, nullptr);
  EXPECT_STREQ(XtName(Err_dialog), "Error");
  // The path pins down the widget names as well as the nesting, and the label it leads to must be
  // the one that disperr rewrites.
  EXPECT_EQ(XtNameToWidget(Err_dialog, "de-frame.de-form.de-label"), Disperr_errlabel);
  EXPECT_EQ(qtest::xt_label_text(Disperr_errlabel), "ERROR: Couldn't open file /no/such.");
  EXPECT_TRUE(XtIsManaged(Err_dialog));
  // Xt stores a resource in its own size through this pointer, so the variable must be an unsigned
  // char like the resource; an int would be filled only in part.
  unsigned char style = 0;
  XtVaGetValues(Err_dialog, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);

  Widget box = Err_dialog;
  disperr("Second error.");
  // The dialog is made once and reused, so a second error overwrites the text of the first instead
  // of opening another box.
  EXPECT_EQ(Err_dialog, box);
  EXPECT_EQ(qtest::xt_label_text(Disperr_errlabel), "ERROR: Second error.");

  Widget okay = XtNameToWidget(Err_dialog, "de-frame.de-form.Okay");
  ASSERT_NE(okay, nullptr);
  qtest::xt_activate(okay);
  // Okay only hides this box; the widget stays for the next error.
  EXPECT_FALSE(XtIsManaged(Err_dialog));
}

TEST_F(UiMessages, WarnWaitsForTheAnswer) {
  struct Case {
    int button;  // XmDIALOG_OK_BUTTON or XmDIALOG_CANCEL_BUTTON
    int answer;
  } cases[] = {{XmDIALOG_OK_BUTTON, 1}, {XmDIALOG_CANCEL_BUTTON, 0}};
  // The second round also shows that the box can be raised again after an answer has hidden it.
  for (const Case &c : cases) {
    // The press has to be queued before warn is called, because warn does not return until a
    // button is pressed. The captured references stay valid since the callback runs inside that
    // call.
    std::string shown;
    // Looked at from the wait's own loop: the box is up before it waits.
    qtest::xt_after(0, [&shown, &c] {
      shown = XtIsManaged(Warn_dialog) ? "managed" : "hidden";
      qtest::xt_activate(XmMessageBoxGetChild(Warn_dialog, c.button));
    });
    EXPECT_EQ(warn("Delete all parts?"), c.answer);
    EXPECT_EQ(shown, "managed");
    EXPECT_FALSE(XtIsManaged(Warn_dialog));
  }
  Widget okay = XmMessageBoxGetChild(Warn_dialog, XmDIALOG_OK_BUTTON);
  EXPECT_EQ(qtest::xt_label_text(okay), "Okay");
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(Warn_dialog, XmDIALOG_HELP_BUTTON)));
}

// The managed message boxes named "Error" among the form's pop-up shells.
std::vector<Widget> error_boxes(Widget parent) {
  std::vector<Widget> out;
  // Pop-up shells are not in a widget's child list, so they are read from the core record, which
  // IntrinsicP.h makes visible.
  for (Cardinal i = 0; i < parent->core.num_popups; i++) {
    Widget box = XtNameToWidget(parent->core.popup_list[i], "Error");
    // The class check matters because the dialog of disperr is named "Error" too. Xt destroys in
    // two phases, so a shell already marked for destruction can still be listed and is skipped.
    if (box && XmIsMessageBox(box) && !parent->core.popup_list[i]->core.being_destroyed)
      out.push_back(box);
  }
  return out;
}

TEST_F(UiMessages, BlockingErrorBoxWaitsAndIsDestroyedAfterOkay) {
  std::string text;
  // Starts as true so that the check below fails if the callback never ran.
  bool cancel_shown = true;
  qtest::xt_after(0, [&] {  // from the wait's own loop
    std::vector<Widget> boxes = error_boxes(Main_control_form);
    ASSERT_EQ(boxes.size(), 1u);
    XmString s = nullptr;
    // Motif returns a copy of the message string, which the caller must free, as it must the text
    // extracted from it.
    XtVaGetValues(boxes[0], XmNmessageString, &s, nullptr);
    char *t = nullptr;
    XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &t);
    text = t ? t : "";
    XtFree(t);
    XmStringFree(s);
    // Noted here because the box no longer exists once the wait is over.
    cancel_shown = XtIsManaged(XmMessageBoxGetChild(boxes[0], XmDIALOG_CANCEL_BUTTON));
    qtest::xt_activate(XmMessageBoxGetChild(boxes[0], XmDIALOG_OK_BUTTON));
  });
  disperr_and_wait("Server version mismatch.", nullptr);
  EXPECT_EQ(text, "Server version mismatch.");
  EXPECT_FALSE(cancel_shown);
  // The search does not ask whether a box is managed, so an empty result means destroyed, not just
  // hidden.
  EXPECT_TRUE(error_boxes(Main_control_form).empty());
}

TEST_F(UiMessages, ErrorLineRaisesTheLevelAndOpensTheMessageWindow) {
  // The text port, Info button, level and colours are this test's own; the
  // main window's (if one was built) are put back after.
  qtest::Kept<Widget> textport(Main_textport), info(Main_info_button);
  qtest::Kept<XColor> red(Red), yellow(Yellow), green(Realgreen);
  qtest::Kept<int> level(Main_info_curlevel);
  Main_textport = XtVaCreateManagedWidget("mainTextport", xmTextWidgetClass, Main_control_form,
                                          XmNeditMode, XmMULTI_LINE_EDIT, nullptr);
  Main_info_button = XtVaCreateManagedWidget("Info", xmPushButtonWidgetClass, Main_control_form,
                                             nullptr);
  // Three different values, so that the background read back later tells which colour was used.
  // They are never allocated in a colormap.
  Red.pixel = 11;
  Yellow.pixel = 22;
  Realgreen.pixel = 33;
  Main_info_curlevel = 0;
  // The counter may already have moved, so the checks compare it with this starting value.
  int requests = Main_message_open_requests;

  caddtxt("Case 1 loaded");
  EXPECT_EQ(Main_info_curlevel, 1);
  EXPECT_EQ(Main_message_open_requests, requests);
  // An error line lifts the level from 1 to 3 and asks once for the message window, which the
  // plain line before it did not.
  caddtxt("error: part 7 has no elements");
  EXPECT_EQ(Main_info_curlevel, 3);
  EXPECT_EQ(Main_message_open_requests, requests + 1);
  // Neither a warning nor a plain line lowers the level again: it keeps the worst seen, and the
  // button stays red.
  caddtxt("warning: time step clamped");
  caddtxt("plain line");
  EXPECT_EQ(Main_info_curlevel, 3);

  Pixel bg = 0;
  XtVaGetValues(Main_info_button, XmNbackground, &bg, nullptr);
  EXPECT_EQ(bg, Red.pixel);
  char *text = XmTextGetString(Main_textport);
  EXPECT_STREQ(text,
               "\nCase 1 loaded\nerror: part 7 has no elements\nwarning: time step clamped\n"
               "plain line\n");
  XtFree(text);
  // The newest line is shown from its start (a long line does not scroll
  // the window sideways to its end).
  EXPECT_EQ(XmTextGetInsertionPosition(Main_textport),
            XmTextGetLastPosition(Main_textport) - (XmTextPosition)strlen("plain line\n"));
  // The widgets are destroyed while the globals still name them; the earlier values come back only
  // when the scope ends.
  XtDestroyWidget(Main_textport);
  XtDestroyWidget(Main_info_button);
}

}  // namespace
