// Icon-bar preferences dialog (see iconbar_prefs.h).  Owns the dialog's
// widget holders and its option-menu table; the items' text and its
// application belong to the preference module.
#include "app/ui/iconbar_prefs.h"
#include "ui/dialog_frame.h"

#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/ToggleBG.h>

#include "app/ui/main_window.h"
#include "app/ui/qedit_icons.h"
#include "interact/movmnt.h"
#include "palette/ui/annot_panel.h"
#include "state/iconbar_files.h"
#include "state/prefs.h"
#include "state/ui/iconpanel.h"
#include "ui/general_windep.h"
#include "ui/help_menu.h"
#include "ui/textc_windep.h"
#include "ui/widgen.h"
#include "ui/widget_helpers.h"

// Builds one modeless dialog on first request and keeps its widgets in file-level holders that the
// callbacks share. Opening it manages the form, has the preference module set up the contents,
// then scrolls the text to the top; picking another bar repeats the last two steps for that bar.
// Saving reads the bar back from the option menu, so no separate copy of the selection is kept
// here. The scroll and build routines test the holders for null, which makes a call before or
// after the build harmless.
#define WHICH(label, mn, bar) \
  {label, mn, iconpanel_which_chngCB, (XtPointer)(long)(bar), XtarvPUSHBUTTON, 0, nullptr}
// The bar number travels as client data, cast through long to fit a pointer; "Plot" carries 4.
// Both the change callback and the save read that value, not the row position, so rows may be
// reordered as long as each keeps its own number.
Menu_item_rec Iconpanel_which_menu[ICONPANEL_WHICH_ROWS] = {
    WHICH("Main Feature", 'M', 0), WHICH("View", 'V', 1),  WHICH("Part", 'P', 2),
    WHICH("Annot", 'A', 3),        WHICH("Plot", 'l', 4),  WHICH("VPort", 'o', 5),
    WHICH("Frame", 'F', 6),
};
#undef WHICH

Widget Iconpanel_pref_dialog = nullptr;
Widget Iconpanel_iconhelplabels_tggl = nullptr;
Widget Iconpanel_which_optmen = nullptr;
Widget Iconpanel_edit_text = nullptr;
static Widget Text_vbar = nullptr;  // the text's vertical scroll bar, looked up on first use

// A label gadget in the menu font under above (null: the form's top).
static Widget pref_label(const char *name, const char *text, Widget above, int gap) {
  XmString s = qvn_xmstring(text);
  Widget l = XtVaCreateManagedWidget(name, xmLabelGadgetClass, Iconpanel_pref_dialog,
                                     XmNlabelString, s, XmNtopAttachment, XmATTACH_WIDGET,
                                     XmNtopWidget, above, XmNtopOffset, gap, XmNleftAttachment,
                                     XmATTACH_FORM, XmNleftOffset, 5, nullptr);
  XmStringFree(s);
  if (Menufont) XtVaSetValues(l, XmNfontList, Menufont, nullptr);
  return l;
}

// A push button level with the bottom edge, placed by the given side resources.
static Widget bottom_button(const char *prefix, const char *label, char mnemonic,
                            XtCallbackProc cb, XtPointer client, Widget_args side) {
  // The argument list is taken by value, so adding the bottom attachment here leaves the caller to
  // supply only the left or right placement.
  side.attach(XmNbottomAttachment, XmATTACH_FORM, nullptr, nullptr, XmNbottomOffset, 10);
  return XtarvCreateButton(Iconpanel_pref_dialog, prefix, label, XtarvPUSHBUTTON, mnemonic, cb,
                           client, side.list(), side.count());
}

void gen_iconpanelpref_dialog() {
  if (Iconpanel_pref_dialog) return;
  XmString title = qvn_xmstring("Icon Bar Preferences");
  Widget_args da;
  // With automatic unmanaging left on, Motif would close the dialog on a press of a button such as
  // Save; here it stays up until Close.
  da.set(XmNdialogTitle, title).set(XmNautoUnmanage, False);
  Iconpanel_pref_dialog = XmCreateFormDialog(
      Main_control_form, const_cast<char *>("IconPnlPrefDialog"), da.list(), da.count());
  XmStringFree(title);

  Widget_args ta;
  ta.set(XmNindicatorType, XmN_OF_MANY).set(XmNset, Show_icon_labels ? True : False);
  ta.attach(XmNtopAttachment, XmATTACH_FORM, nullptr, nullptr, XmNtopOffset, 1);
  ta.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 2);
  Iconpanel_iconhelplabels_tggl = XtarvCreateButton(
      Iconpanel_pref_dialog, "IconPnlPrefHelpLbl", "Show Help Labels For Mode Icons",
      XtarvTOGGLEBUTTON, ' ', iconpanel_helplabels_chngCB, nullptr, ta.list(), ta.count());

  // Each label hangs 2 pixels under the previous one, and the option menu then hangs from
  // whichever came last, so a line of text can be added to the list without touching other
  // attachments.
  Widget last = Iconpanel_iconhelplabels_tggl;
  for (const char *text :
       {"Select the icon bar to change. All fields, except the 'Menu ID' keywords, can be changed.",
        "The text below is in a simple positional text editor. Just select and change the text.",
        "**NOTE**: You must restart Quivane to see changes to the order of the icons."})
    last = pref_label("IconPnlPrefDirectLabel", text, last, 2);

  Widget_args wa;
  wa.attach(XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, last, XmNtopOffset, 5);
  wa.attach(XmNleftAttachment, XmATTACH_FORM);
  Iconpanel_which_optmen = XtarvCreateOptionMenu(
      Iconpanel_pref_dialog, "IconPnlPrefWhich", "Which Icon Bar?", wa.list(), wa.count(),
      Iconpanel_which_menu, ICONPANEL_WHICH_ROWS, 0);

  Widget_args ca;
  ca.attach(XmNleftAttachment, XmATTACH_FORM, nullptr, nullptr, XmNleftOffset, 5);
  // Close is made before the text area and Save because both attach to it: the text ends 5 pixels
  // above it and Save starts 30 pixels to its right.
  Widget close = bottom_button("IconPnlPrefClose", "Close", ' ', unmanage_rout,
                               &Iconpanel_pref_dialog, ca);
  dialog_keys(Iconpanel_pref_dialog, nullptr, close);
  keep_on_screen(Iconpanel_pref_dialog);

  Widget header = pref_label("IconPnlPrefEditLabel",
                             "Menu ID     Button Name            Visible Order  Description",
                             Iconpanel_which_optmen, 2);

  Widget_args ea;
  ea.set(XmNeditMode, XmMULTI_LINE_EDIT).set(XmNcolumns, 100).set(XmNrows, 10);
  if (Menufont) ea.set(XmNfontList, Menufont);  // the positional editor needs a fixed font
  Iconpanel_edit_text = XmCreateScrolledText(
      Iconpanel_pref_dialog, const_cast<char *>("IconPnlPrefEditText"), ea.list(), ea.count());
  // The attachments go on the parent because XmCreateScrolledText returns the text widget, while
  // the form's child is the scrolled window around it. Being held on all four sides, that window
  // takes up the space when the dialog is resized.
  XtVaSetValues(XtParent(Iconpanel_edit_text), XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget,
                header, XmNtopOffset, 1, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                close, XmNbottomOffset, 5, XmNleftAttachment, XmATTACH_FORM, XmNrightAttachment,
                XmATTACH_FORM, nullptr);
  XtManageChild(Iconpanel_edit_text);

  Widget_args sa;
  sa.attach(XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, close, XmNleftOffset, 30);
  // No client data is passed: the bar to save is looked up when the button is pressed, since the
  // selection can change after the build.
  bottom_button("IconPnlPrefSave", "   Save As Default  ", 'S', iconpanel_updt_prefCB, nullptr, sa);
  Widget_args ha;
  ha.attach(XmNrightAttachment, XmATTACH_FORM, nullptr, nullptr, XmNrightOffset, 5);
  bottom_button("IconPnlPrefHelp", "Help", 'H', info_manCB,
                const_cast<char *>("HT-Config-IconBar"), ha);
}

void iconpanel_pref_manageCB(Widget, XtPointer, XtPointer) {
  if (!Iconpanel_pref_dialog) gen_iconpanelpref_dialog();
  XtManageChild(Iconpanel_pref_dialog);
  iconpanel_init_dialog();
  iconpanel_settext_totop_windep();
}

void iconpanel_which_chngCB(Widget, XtPointer bar, XtPointer) {
  iconpanel_which_chng((int)(long)bar);
  iconpanel_settext_totop_windep();
}

void iconpanel_helplabels_chngCB(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmToggleButtonCallbackStruct *>(call);
  // Missing call data counts as the toggle being off. The flag is set before the panels are
  // refreshed so that they can follow the new state.
  Show_icon_labels = cbs && cbs->set ? 1 : 0;
  gen_manageqeditpanel_helptext(Qedit_scene_tbl, QEDIT_SCENE_ROWS);
  gen_manageqeditpanel_helptext(Qedit_part_tbl, QEDIT_PART_ROWS);
  gen_manageqeditpanel_helptext(Qedit_annot_tbl, QEDIT_ANNOT_ROWS);
  gen_manageqeditpanel_helptext(Qedit_graph_tbl, QEDIT_GRAPH_ROWS);
  gen_manageqeditpanel_helptext(Qedit_viewport_tbl, QEDIT_VIEWPORT_ROWS);
  gen_manageqeditpanel_helptext(Qedit_frame_tbl, QEDIT_FRAME_ROWS);
  if (Current_mode == 3) annot_icons_refresh();
}

void iconpanel_settext_totop_windep() {
  if (!Iconpanel_edit_text) return;
  // The bar belongs to the scrolled window, not to the text. The lookup is repeated on later calls
  // while it yields null.
  if (!Text_vbar) XtVaGetValues(XtParent(Iconpanel_edit_text), XmNverticalScrollBar, &Text_vbar, nullptr);
  XmTextSetTopCharacter(Iconpanel_edit_text, 0);
  if (!Text_vbar) return;
  int value, slider, inc, page;
  // The slider size and increments are read only to be handed back unchanged; just the value moves
  // to 0. The final True makes the scroll bar run its value-changed callbacks, so listeners learn
  // of the move.
  XmScrollBarGetValues(Text_vbar, &value, &slider, &inc, &page);
  XmScrollBarSetValues(Text_vbar, 0, slider, inc, page, True);
}

void iconpanel_updt_prefCB(Widget, XtPointer, XtPointer) {
  iconpanel_save_generalpref();
  int row = XtarvOptionMenuCurrentState(Iconpanel_which_optmen, Iconpanel_which_menu);
  // A negative row, meaning no current choice, falls back to bar 0; row 3, "Annot", gives bar 3.
  int bar = row < 0 ? 0 : (int)(long)Iconpanel_which_menu[row].client_data;
  // A result of -1 leaves the bar's preferences unwritten, though the general preferences have
  // already been saved by then.
  if (iconpanel_updt_pref(bar) == -1) return;
  iconpanel_save_preferences(bar);
}
