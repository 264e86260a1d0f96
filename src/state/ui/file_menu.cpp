// File menu (see file_menu.h).  Owns File_menu and the quit confirmation
// File_quit_dialog; the operations its rows open belong to their own
// modules (command dialog, server connection, data reading).
#include "state/ui/file_menu.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdio>

#include "base/screen.h"
#include "client/startup.h"
#include "data/ui/data_windep.h"
#include "output/ui/image_dialogs.h"
#include "output/ui/savegeom_dlog.h"
#include "state/globals_bkup.h"
#include "state/quit.h"
#include "state/ui/backup_dialog.h"
#include "state/ui/context_dialog.h"
#include "state/ui/scenario_dialog.h"
#include "ui/command_dialog.h"
#include "ui/connect_dialog.h"
#include "ui/dialog_frame.h"
#include "ui/general_windep.h"
#include "ui/interf_init.h"
#include "ui/mainwin_state.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Builds the File pulldown from a table of rows and asks the user to confirm before the program
// quits. The confirmation's widgets and Quit_settings mirror each other: quit_fill_windep copies
// the settings into the widgets, quit_read_windep copies them back. The toolkit-free quit code
// reaches the dialog through the three hooks stored in Quit_windep. create_file_interf has to run
// first, because it builds the dialog, installs the hooks and then creates the menu. From then on
// the Quit row refills and shows the dialog, Yes calls quit_rout, and Cancel or the window
// manager's close only hides it.
Widget File_quit_dialog = nullptr;
Widget Quit_bkup_tggl = nullptr, Quit_bkup_file = nullptr;
Widget Quit_bkuparch_tggl = nullptr, Quit_bkuparch_file = nullptr;

#define BUTTON(label, mn, cb, data, level) {label, mn, cb, data, XtarvPUSHBUTTON, level, nullptr}
// Order matters here: a level 1 row belongs to the nearest level 0 cascade above it, so moving a
// row can change its submenu. create_file_interf also addresses row 0 by index to add a second
// callback to "Command...". That row passes the address of Command_dialog rather than its value,
// so the table can be initialised before the dialog exists.
Menu_item_rec File_menu[FILE_MENU_ROWS] = {
    BUTTON("Command...", 'C', manage_rout, &Command_dialog, 0),
    BUTTON("Connect Server...", 'o', connect_remoteCB, (XtPointer)1L, 0),
    BUTTON("Data (Reader)...", 'D', data_select_fileCB, nullptr, 0),
    BUTTON("Data (Part Loader)...", 'a', data_pbuild_manageinitCB, nullptr, 0),
    BUTTON("Print/Save Image...", 'P', file_save_imageCB, nullptr, 0),
    {"Save", 'B', nullptr, nullptr, XtarvCASCADE, 0, nullptr},
    BUTTON("Context...", 'C', context_gensave_dialogCB, nullptr, 1),
    BUTTON("Full Backup...", 'F', file_save_bkupCB, nullptr, 1),
    BUTTON("Geometric Entities...", 'G', file_save_geometricCB, nullptr, 1),
    BUTTON("Scenario...", 'S', file_gensavescenario_dialogCB, nullptr, 1),
    {"Restore", 'B', nullptr, nullptr, XtarvCASCADE, 0, nullptr},
    BUTTON("Context...", 'C', context_genrestore_dialogCB, (XtPointer)2L, 1),
    BUTTON("Full Backup...", 'F', file_restore_bkupCB, (XtPointer)2L, 1),
    {"Quit...", 'Q', quit_manageCB, nullptr, XtarvCASCADE, 0, nullptr},
};
#undef BUTTON

// Serves as the Cancel callback, as the window manager's close callback and, called with null
// arguments, as the hide hook; it must therefore not use its parameters. Nothing is copied to
// Quit_settings on this path.
static void quit_hideCB(Widget, XtPointer, XtPointer) {
  if (File_quit_dialog && XtIsManaged(File_quit_dialog)) XtUnmanageChild(File_quit_dialog);
}

static void quit_routCB(Widget, XtPointer, XtPointer) { quit_rout(); }

// The client data must be the text field's widget, as quit_name_row registers it. Only sensitivity
// changes, so a name already typed stays in the field while its toggle is off.
void quit_sens_filenameCB(Widget toggle, XtPointer text, XtPointer) {
  XtSetSensitive(static_cast<Widget>(text), XmToggleButtonGetState(toggle));
}

// ---- the confirmation and Quit_settings -------------------------------------------

static void copy_field(Widget text, char *to, size_t room) {
  // XmTextFieldGetString returns an allocated copy, which is why it is freed below. snprintf cuts
  // a name that is too long to room - 1 characters and still terminates it; a null result is
  // stored as an empty name.
  char *v = XmTextFieldGetString(text);
  snprintf(to, room, "%s", v ? v : "");
  XtFree(v);
}

static void quit_read_windep() {
  // Without a dialog there are no widgets to ask, so Quit_settings keeps the values it has.
  if (!File_quit_dialog) return;
  Quit_settings.bkup_toggle = XmToggleButtonGetState(Quit_bkup_tggl) ? 1 : 0;
  copy_field(Quit_bkup_file, Quit_settings.bkup_file, sizeof Quit_settings.bkup_file);
  Quit_settings.arch_toggle = XmToggleButtonGetState(Quit_bkuparch_tggl) ? 1 : 0;
  copy_field(Quit_bkuparch_file, Quit_settings.arch_file, sizeof Quit_settings.arch_file);
}

static void quit_hide_windep() { quit_hideCB(nullptr, nullptr, nullptr); }

// This only shows the dialog. Its widgets keep their present contents, since refilling them is a
// separate step that quit_manageCB takes for itself.
static void quit_show_windep() {
  if (File_quit_dialog) XtManageChild(File_quit_dialog);
}

// The widgets from Quit_settings (after quit_init).
static void quit_fill_windep() {
  // The widgets are used without a check, so the dialog must have been built; both callers make
  // sure of that.
  const Quit_settings_rec &q = Quit_settings;
  XmTextFieldSetString(Quit_bkup_file, const_cast<char *>(q.bkup_file));
  // The False argument keeps the value-changed callback from running. quit_sens_filenameCB
  // therefore does not fire here, and the name fields' sensitivity has to be set by hand below,
  // from the same toggle values.
  XmToggleButtonSetState(Quit_bkup_tggl, q.bkup_toggle, False);
  XtSetSensitive(Quit_bkup_tggl, q.bkup_sensitive);
  XtSetSensitive(Quit_bkup_file, q.bkup_toggle);
  XmTextFieldSetString(Quit_bkuparch_file, const_cast<char *>(q.arch_file));
  XmToggleButtonSetState(Quit_bkuparch_tggl, q.arch_toggle, False);
  XtSetSensitive(Quit_bkuparch_tggl, q.arch_sensitive);
  XtSetSensitive(Quit_bkuparch_file, q.arch_toggle);
}

static Widget quit_button(Widget form, const char *name, XtCallbackProc cb, Widget left_of) {
  Widget_args a;
  // Both buttons hang 5 pixels above the form's bottom edge. The first is placed against the left
  // edge, a later one 10 pixels to the right of left_of.
  a.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 5);
  if (left_of)
    a.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, left_of, XmNleftOffset, 10);
  else
    a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  a.font();
  // No label string is passed, so Motif shows the widget's name: name is both the resource name
  // and the text the user reads.
  Widget b = XmCreatePushButton(form, const_cast<char *>(name), a.list(), a.count());
  XtAddCallback(b, XmNactivateCallback, cb, nullptr);
  XtManageChild(b);
  return b;
}

// One "save to" row: a toggle (created off) and below it the name field,
// editable only while the toggle is set.
static Widget quit_name_row(Widget form, const char *toggle_name, const char *label,
                            const char *text_name, Widget above, Widget *text) {
  Widget_args a;
  // The first row starts at the top of the form; a later one hangs 8 pixels below the widget given
  // as above, which is the previous row's name field.
  if (above)
    a.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, above, XmNtopOffset, 8);
  else
    a.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 10);
  a.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  XmString s = qvn_xmstring(label);
  a.set(XmNlabelString, s).set(XmNset, False).font();
  Widget toggle = XmCreateToggleButton(form, const_cast<char *>(toggle_name), a.list(), a.count());
  // The label widget made its own copy of the string at creation, so the caller's copy can go at
  // once.
  XmStringFree(s);
  XtManageChild(toggle);
  Widget_args t;
  t.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, toggle, XmNtopOffset, 2);
  t.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 10);
  t.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 10);
  // One character less than QUIT_NAME_TEXT leaves room for the terminating null.
  t.set(XmNmaxLength, QUIT_NAME_TEXT - 1).set(XmNcolumns, 40).font();
  *text = XmCreateTextField(form, const_cast<char *>(text_name), t.list(), t.count());
  XtManageChild(*text);
  // The field has to exist before this line, because its widget is the callback's client data. The
  // field's first sensitivity is not set here; quit_fill_windep does that.
  XtAddCallback(toggle, XmNvalueChangedCallback, quit_sens_filenameCB, *text);
  return toggle;
}

// The 22 x 22 question mark beside the confirmation's question, drawn in the
// menu bar's colours.
static Widget question_mark_label(Widget form, Widget menubar) {
  static const char *const rows[22] = {
      "                      ", "        ######        ", "      ##########      ",
      "     ####    ####     ", "    ####      ####    ", "    ####      ####    ",
      "              ####    ", "             ####     ", "            ####      ",
      "           ####       ", "          ####        ", "          ####        ",
      "          ####        ", "          ####        ", "                      ",
      "                      ", "          ####        ", "          ####        ",
      "          ####        ", "          ####        ", "                      ",
      "                      "};
  // X bitmap data pads each row to whole bytes and puts the leftmost pixel in the lowest bit. 22
  // pixels need 3 bytes, so the picture takes 66. In row 1 the marks stand in columns 8 to 13,
  // which sets bits 0 to 5 of byte 1 * 3 + 1 = 4, giving 0x3F. The two spare bits at the end of
  // each row stay zero.
  unsigned char bits[22 * 3] = {};
  for (int y = 0; y < 22; y++)
    for (int x = 0; x < 22; x++)
      if (rows[y][x] == '#') bits[y * 3 + x / 8] |= (unsigned char)(1u << (x % 8));
  Pixel fg = 0, bg = 0;
  XtVaGetValues(menubar ? menubar : form, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  // The pixmap is made with the screen's default depth and with the colours already applied, so a
  // later colour change of the menu bar does not reach it. The label keeps only the pixmap's id,
  // so the pixmap must live as long as the label does.
  Pixmap pm = XCreatePixmapFromBitmapData(XtDisplay(form), RootWindowOfScreen(XtScreen(form)),
                                          reinterpret_cast<char *>(bits), 22, 22, fg, bg,
                                          (unsigned)DefaultDepthOfScreen(XtScreen(form)));
  Widget_args a;
  a.set(XmNlabelType, XmPIXMAP).set(XmNlabelPixmap, pm).set(XmNforeground, fg);
  a.set(XmNbackground, bg);
  Widget l = XmCreateLabel(form, const_cast<char *>("QuitPixmapLabel"), a.list(), a.count());
  XtManageChild(l);
  return l;
}

// The confirmation "QuitDialog": keep the session record, save a full
// backup, the question, Yes and Cancel.  The window manager's close hides it.
Widget file_form_dialog(const char *name, const char *title, XtCallbackProc close) {
  XmString t = qvn_xmstring(title);
  Widget_args da;
  // With auto-unmanage off, pressing a button does not close the form by itself; the button's
  // callback decides. XmDO_NOTHING likewise leaves the window manager's close entirely to the
  // callback added below.
  da.set(XmNdialogTitle, t).set(XmNautoUnmanage, False).set(XmNdeleteResponse, XmDO_NOTHING);
  Widget d = XmCreateFormDialog(Main_win[0], const_cast<char *>(name), da.list(), da.count());
  XmStringFree(t);
  Atom del = XmInternAtom(XtDisplay(Main_win[0]), const_cast<char *>("WM_DELETE_WINDOW"), False);
  // XmCreateFormDialog returns the form, but the protocol belongs to the dialog shell around it,
  // hence XtParent. The form is returned unmanaged, so nothing appears until the caller manages
  // it.
  XmAddWMProtocolCallback(XtParent(d), del, close, nullptr);
  return d;
}

static void create_quit_dialog(Widget menubar) {
  // A second call changes nothing. Without a main window there is no parent for the dialog, so it
  // stays null and quit_manageCB quits without asking.
  if (File_quit_dialog || !Main_win[0]) return;
  File_quit_dialog = file_form_dialog("QuitDialog", "Quit Confirmation", quit_hideCB);

  Quit_bkup_tggl = quit_name_row(File_quit_dialog, "QuitCmdBkupToggle",
                                 "Save Command Backup File To:", "QuitCmdBkupText", nullptr,
                                 &Quit_bkup_file);
  // The first row must be complete before this call, since Quit_bkup_file, which that call filled
  // in, is the widget this row hangs below.
  Quit_bkuparch_tggl = quit_name_row(File_quit_dialog, "QuitArchBkupToggle",
                                     "Save Full Backup Archive File To:", "QuitArchBkupText",
                                     Quit_bkup_file, &Quit_bkuparch_file);
  Widget mark = question_mark_label(File_quit_dialog, menubar);
  // The 45 pixels left under the mark make room for the buttons, which are attached to the form's
  // bottom and not to the mark.
  XtVaSetValues(mark, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, Quit_bkuparch_file,
                XmNtopOffset, 10, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 45, nullptr);
  Widget question =
      dialog_label_gadget(File_quit_dialog, "QuitLabel", "Do you really want to exit?");
  // Attaching top and bottom to the same edges of the mark gives the question the mark's height,
  // so the two line up on one row.
  XtVaSetValues(question, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, mark,
                XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, mark, XmNleftOffset, 10,
                XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10, XmNbottomAttachment,
                XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, mark, nullptr);
  Widget yes = quit_button(File_quit_dialog, "Yes", quit_routCB, nullptr);
  Widget cancel = quit_button(File_quit_dialog, "Cancel", quit_hideCB, yes);
  dialog_keys(File_quit_dialog, yes, cancel);
  keep_on_screen(File_quit_dialog);
  // The hooks are in place before quit_init runs, and the widgets are filled only afterwards, so
  // they show the settings as quit_init leaves them.
  Quit_windep = {quit_read_windep, quit_hide_windep, quit_show_windep};
  quit_init();
  quit_fill_windep();
}

void create_file_interf(Widget menubar) {
  Globals_screen_class = &Machinetype;  // the globals archive section keeps the screen class
  // The confirmation comes before the pulldown, so it is there by the time the Quit row can be
  // chosen.
  create_quit_dialog(menubar);
  bkup_windep_install();
  XtManageChild(XtarvCreatePulldownMenu(menubar, "File", 'F', nullptr, 0, File_menu,
                                        FILE_MENU_ROWS, 0));
  // "Command..." shows the dialog, then brings its fields up to date.
  if (File_menu[0].widget)
    XtAddCallback(File_menu[0].widget, XmNactivateCallback, cmd_play_initCB, nullptr);
}

// The dialogs of the image and geometry rows belong to the output module;
// the rows build them on first use, fill them from the settings and show them.
void file_save_imageCB(Widget, XtPointer, XtPointer) {
  imagesavprnt_gen_dialog(Main_menubar ? Main_menubar : Main_win[0]);
  imagesavprnt_init();
  XtManageChild(Imagesavprnt_dialog);
  imagesavprnt_refresh_curformatlbl();
}

// Here the dialog is managed first and filled afterwards, the reverse of the image row, which
// calls its init before managing.
void file_save_geometricCB(Widget, XtPointer, XtPointer) {
  savegeom_gen_dialog(Main_menubar ? Main_menubar : Main_win[0]);
  XtManageChild(Save_geom_dialog);
  savegeom_init_dialog();
}

void quit_manageCB(Widget, XtPointer, XtPointer) {
  // The row and the window manager's close are a person at the screen, even
  // while command lines run (the menu is served between their steps): the
  // question is always asked once the confirmation exists.
  if (!File_quit_dialog) {
    // With no confirmation to show, the request to quit is carried out directly.
    quit_rout();
    return;
  }
  // Cancel leaves edits in the widgets without storing them. Refilling at each opening replaces
  // them with the current Quit_settings.
  quit_init();
  quit_fill_windep();
  XtManageChild(File_quit_dialog);
}
