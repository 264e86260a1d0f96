// The annotation panel of the quick-edit column follows the annotation
// editor: which icons it offers and the state each icon shows.
#pragma once

// Shows the annotation icons that Annot_icon_shown offers (a row the
// icon-bar preferences hide stays hidden) and draws Annot_icon_state into
// them: the chosen entry of each option menu, the on/off indicator of the
// visibility and defaults icons, the half of the orientation icon; the
// rows' state words follow (an option row's word is its entry's value).
void qedit_annot_column();
// Installs the column's and the annotation panel's hooks of the editor.
void qedit_annot_install();
