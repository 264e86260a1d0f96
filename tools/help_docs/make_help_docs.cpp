// Writes the online help documents' sources: one manual page (roff, "an"
// macros) per help topic the client opens, made from the project's own text
// so the documents never drift from the program: the README's sections, the
// release notes and licence texts under docs/help/, and the command
// language's categories and keywords read from the installed command tables.
//
//   make_help_docs README RELEASE_NOTES LICENCE OUTDIR
//
// writes OUTDIR/<topic>.man for every row of Topics; make_help_docs.sh turns
// each into OUTDIR/../<topic>.pdf.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "client/cmd_tables.h"

namespace {

// A help topic: the base name of its document, its title, the README
// sections it shows (headings after "## ", "" for the text before the first
// heading) and the command categories whose keywords it lists.
struct Topic {
  const char *name;
  const char *title;
  std::vector<std::string> sections;
  std::vector<std::string> categories;
};

// What a topic's page is built of besides its sections and categories.
enum class Special { none, release_notes, licence, guide, howto_toc, howto_index, manual_toc,
                     command_reference, keyword_index };

const std::string Intro = "";
const std::string Own_data = "Looking at your own data";
const std::string Commands = "Commands";
const std::string Small = "On a 1024 x 768 screen";
const std::string Not_yet = "What it does not do yet";

const std::vector<Topic> &topics() {
  static const std::vector<Topic> rows = {
      {"release_notes", "Release Notes", {Not_yet}, {}},
      {"HT-Online", "Guide to Online Documentation", {}, {}},
      {"HT-Overview", "Quivane Overview", {Intro, Commands}, {}},
      {"HT-QuickIconRef", "Quick Icon Reference", {Intro}, {"part", "view"}},
      {"HT-TOC", "How To Table of Contents", {}, {}},
      {"HT-IX", "How To Index", {}, {}},
      {"UM-TOC", "User Manual Table of Contents", {Intro, Commands, Own_data, Small, Not_yet}, {}},
      {"UM-IX", "User Manual Index", {}, {}},
      {"UM-C3", "The Command Language", {}, {}},
      {"UM-Lic-SM-Agr", "License Agreement", {}, {}},
      {"HT-Anim-Flipbook", "How To Animate with the Flipbook", {}, {"anim_flipbook"}},
      {"HT-Anim-Keyframe", "How To Animate with Keyframes", {}, {"anim_keyframe", "anim_recorders"}},
      {"HT-Anim-Traces", "How To Animate Particle Traces", {}, {"anim_traces"}},
      {"HT-Annot-Text", "How To Annotate with Text", {}, {"text", "annotation"}},
      {"HT-Config-IconBar", "How To Configure the Icon Bar", {}, {"prefs"}},
      {"HT-Config-Mouse", "How To Configure the Mouse Buttons", {}, {"prefs"}},
      {"HT-Misc-FDE", "How To Use the Feature Detail Editors", {}, {"part"}},
      {"HT-Misc-FileSelect", "How To Select Files", {Own_data}, {}},
      {"HT-Part-Color", "How To Colour Parts", {}, {"part", "function"}},
      {"HT-QPP-Dataset", "How To Query the Dataset", {}, {"show_info"}},
      {"HT-QPP-Interactive", "How To Probe Interactively", {}, {"query_interact"}},
      {"HT-QPP-PlotAttr", "How To Set Plot Attributes", {}, {"plot", "curve"}},
      {"HT-QPP-Time", "How To Query over Time", {}, {"query_ent_var"}},
      {"HT-Read-ABAQUS", "How To Read ABAQUS Data", {Own_data}, {"data"}},
      {"HT-Read-ANSYS", "How To Read ANSYS Data", {Own_data}, {"data"}},
      {"HT-Read-Data", "How To Read Data", {Own_data}, {"data", "data_partbuild"}},
      {"HT-Read-ESTET", "How To Read ESTET Data", {Own_data}, {"data"}},
      {"HT-Read-FAST", "How To Read FAST Data", {Own_data}, {"data"}},
      {"HT-Read-FIDAP", "How To Read FIDAP Data", {Own_data}, {"data"}},
      {"HT-Read-MOVIE", "How To Read MOVIE Data", {Own_data}, {"data"}},
      {"HT-Read-N3S", "How To Read N3S Data", {Own_data}, {"data"}},
      {"HT-Read-PLOT3D", "How To Read PLOT3D Data", {Own_data}, {"data", "data_partbuild"}},
      {"HT-Read-Q5", "How To Read Q5 Data", {Own_data}, {"data"}},
      {"HT-Read-Q6", "How To Read Q6 Data", {Own_data}, {"data"}},
      {"HT-Read-TARV", "How To Read TARV Data", {Own_data}, {"data"}},
      {"HT-Run-AutoConn", "How To Connect a Server", {Own_data}, {"connect"}},
      {"HT-Save-Archive", "How To Save and Restore a Full Backup", {}, {"file"}},
      {"HT-Save-CmdFile", "How To Record and Play Command Files", {}, {"command"}},
      {"HT-Save-Context", "How To Save and Restore a Context", {}, {"file"}},
      {"HT-Save-Geometry", "How To Save Geometric Entities", {}, {"savegeom"}},
      {"HT-Save-Image", "How To Print and Save Images", {}, {"file", "anim_recorders"}},
      {"HT-Save-Scenario", "How To Save a Scenario", {}, {"file"}},
      {"HT-Tools-Cone", "How To Use the Cone Tool", {}, {"tools"}},
      {"HT-Tools-Cursor", "How To Use the Cursor Tool", {}, {"tools"}},
      {"HT-Tools-Cylinder", "How To Use the Cylinder Tool", {}, {"tools"}},
      {"HT-Tools-Line", "How To Use the Line Tool", {}, {"tools"}},
      {"HT-Tools-Plane", "How To Use the Plane Tool", {}, {"tools"}},
      {"HT-Tools-SoR", "How To Use the Surface of Revolution Tool", {}, {"tools"}},
      {"HT-Tools-Sphere", "How To Use the Sphere Tool", {}, {"tools"}},
      {"HT-Var-Activate", "How To Activate Variables", {}, {"variables"}},
      {"HT-Var-Create", "How To Create Variables", {}, {"variables"}},
      {"HT-View-Frames", "How To Use Frames", {}, {"frame"}},
      {"HT-View-Look", "How To Set the Look-At and Look-From Points", {}, {"view_transf"}},
      {"HT-View-Reset", "How To Reset the View", {}, {"view_transf"}},
      {"HT-View-Viewports", "How To Use Viewports", {Small}, {"viewport"}},
      {"HT-View-Xform", "How To Transform the View", {}, {"view_transf"}},
      {"HT-View-ZClip", "How To Set the Z-Clip Planes", {}, {"view_transf"}},
      {"HT-Viz-Arrows", "How To Show Vector Arrows", {}, {"vctarrow"}},
      {"HT-Viz-Clip", "How To Make Clips", {}, {"clip"}},
      {"HT-Viz-Contour", "How To Make Contours", {}, {"contour"}},
      {"HT-Viz-Developed", "How To Make Developed Surfaces", {}, {"devsrf"}},
      {"HT-Viz-Displacement", "How To Show Displacements", {}, {"part"}},
      {"HT-Viz-ElevSurf", "How To Make Elevated Surfaces", {}, {"elevsurf"}},
      {"HT-Viz-Isosurface", "How To Make Isosurfaces", {}, {"isos"}},
      {"HT-Viz-Part", "How To Change Part Attributes", {}, {"part", "model"}},
      {"HT-Viz-Profile", "How To Make Profiles", {}, {"profile"}},
      {"HT-Viz-SubsetParts", "How To Make Subset Parts", {}, {"subset"}},
      {"HT-Viz-Tensor", "How To Show Tensor Glyphs", {}, {"tensor"}},
      {"HT-Viz-TimeSteps", "How To Change the Time Step", {}, {"solution_time"}},
      {"HT-Viz-Traces", "How To Make Particle Traces", {}, {"ptrace"}},
  };
  return rows;
}

Special special_of(const std::string &name) {
  static const std::map<std::string, Special> kinds = {
      {"release_notes", Special::release_notes}, {"UM-Lic-SM-Agr", Special::licence},
      {"HT-Online", Special::guide},             {"HT-TOC", Special::howto_toc},
      {"HT-IX", Special::howto_index},           {"UM-TOC", Special::manual_toc},
      {"UM-C3", Special::command_reference},     {"UM-IX", Special::keyword_index},
  };
  auto it = kinds.find(name);
  return it == kinds.end() ? Special::none : it->second;
}

bool read_text(const std::string &path, std::string &out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::vector<std::string> split_lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The README's sections by heading; the text before the first "## "
// heading (less the title line) under "".
struct Readme {
  std::map<std::string, std::vector<std::string>> sections;
};

Readme readme_sections(const std::string &text) {
  Readme readme;
  std::string current = Intro;
  for (const std::string &line : split_lines(text)) {
    if (line.rfind("## ", 0) == 0) {
      current = line.substr(3);
      continue;
    }
    if (line.rfind("# ", 0) == 0) continue;
    readme.sections[current].push_back(line);
  }
  return readme;
}

// Text escaped for a roff line: backslashes doubled into \e, and a leading
// dot or quote that roff would take for a request guarded.
std::string roff_escape(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// Markdown's inline marks as roff fonts: `code` and **strong** in bold.
std::string inline_marks(const std::string &text) {
  std::string out;
  bool code = false, strong = false;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '`') {
      out += code ? "\\fR" : "\\fB";
      code = !code;
    } else if (text.compare(i, 2, "**") == 0) {
      out += strong ? "\\fR" : "\\fB";
      strong = !strong;
      i++;
    } else {
      out += text[i];
    }
  }
  if (code || strong) out += "\\fR";
  return out;
}

std::string body_line(const std::string &text) { return inline_marks(roff_escape(text)); }

// A block of README lines as roff: paragraphs, bulleted and numbered items
// (their continuation lines indented), code blocks indented by four spaces,
// picture lines left out.
void write_markdown(std::ostream &out, const std::vector<std::string> &lines) {
  bool in_code = false;
  bool paragraph_open = false;
  for (const std::string &raw : lines) {
    std::string line = raw;
    bool blank = line.find_first_not_of(' ') == std::string::npos;
    bool code_line = line.rfind("    ", 0) == 0 && !blank && !paragraph_open;
    if (in_code && !code_line) {
      if (blank) continue;
      out << ".fi\n.RE\n";
      in_code = false;
    }
    if (blank) {
      paragraph_open = false;
      continue;
    }
    if (code_line) {
      if (!in_code) out << ".PP\n.RS 4\n.nf\n";
      in_code = true;
      out << roff_escape(line.substr(4)) << "\n";
      continue;
    }
    if (line.rfind("![", 0) == 0) continue;
    size_t lead = line.find_first_not_of(' ');
    std::string rest = line.substr(lead);
    if (rest.rfind("- ", 0) == 0) {
      out << ".IP \\(bu 2\n" << body_line(rest.substr(2)) << "\n";
      paragraph_open = true;
      continue;
    }
    size_t digits = rest.find_first_not_of("0123456789");
    if (lead == 0 && digits > 0 && digits != std::string::npos && rest.compare(digits, 2, ". ") == 0) {
      out << ".IP " << rest.substr(0, digits + 1) << " 4\n" << body_line(rest.substr(digits + 2)) << "\n";
      paragraph_open = true;
      continue;
    }
    if (!paragraph_open && lead == 0) out << ".PP\n";
    paragraph_open = true;
    out << body_line(rest) << "\n";
  }
  if (in_code) out << ".fi\n.RE\n";
}

const Cmd_category_rec *find_category(const std::string &word) {
  int i = cmd_find_category((word + ":").c_str());
  return i < 0 ? nullptr : &Cmds_cat[i];
}

// The values a keyword takes, as the command dialog's listing shows them:
// its options, or one <integer#>, <float#> or <string value> per value.
std::string value_words(const Cmd_keyword_rec &kw) {
  std::string out;
  if (kw.type == 's' && kw.options && kw.options[0].keyword[0]) {
    for (const Cmd_option_rec *o = kw.options; o->keyword[0]; o++)
      out += std::string(out.empty() ? "" : " | ") + o->keyword;
    return out;
  }
  const char *word = kw.type == 'd' ? "<integer#>" : kw.type == 'f' ? "<float#>"
                     : kw.type == 's' ? "<string value>" : nullptr;
  if (kw.type == 'n') return "<ON/OFF>";
  for (int i = 0; word && i < kw.nvalues; i++) out += std::string(i ? " " : "") + word;
  return out;
}

// The keywords of one category as a tagged list: each keyword and the
// values it takes (ignored rows and the table's empty slots left out).
void write_category(std::ostream &out, const Cmd_category_rec &row) {
  out << ".SS \"" << roff_escape(row.name) << "\"\n";
  int n = cmd_keyword_count(row.keywords);
  int shown = 0;
  for (int k = 0; k < n; k++) {
    const Cmd_keyword_rec &kw = row.keywords[k];
    if (kw.keyword[0] == '.' || kw.keyword[0] == ' ' || kw.type == 'i') continue;
    out << ".TP 4\n\\fB" << roff_escape(row.name) << " " << roff_escape(kw.keyword) << "\\fR\n";
    std::string values = value_words(kw);
    out << (values.empty() ? std::string("(no value)") : roff_escape(values)) << "\n";
    shown++;
  }
  if (shown == 0) out << ".PP\nThis category has no keywords in this version.\n";
}

void write_header(std::ostream &out, const Topic &t) {
  out << ".\\\" Made by make_help_docs from the project's own text; do not edit.\n";
  out << ".TH \"" << roff_escape(t.name) << "\" 7 \"\" \"Quivane 7.1.0\" \"Quivane Online Help\"\n";
  out << ".SH \"" << roff_escape(t.title) << "\"\n";
}

void write_topic_list(std::ostream &out, bool howto_only) {
  for (const Topic &t : topics()) {
    bool howto = std::string(t.name).rfind("HT-", 0) == 0;
    if (howto_only && !howto) continue;
    out << ".TP 4\n\\fB" << roff_escape(t.title) << "\\fR\n" << roff_escape(t.name) << ".pdf\n";
  }
}

void write_special(std::ostream &out, Special kind, const std::string &release_notes,
                   const std::string &licence, const std::vector<std::string> &sections) {
  switch (kind) {
    case Special::none:
      break;
    case Special::release_notes:
      write_markdown(out, split_lines(release_notes));
      out << ".SH \"What it does not do yet\"\n";
      break;
    case Special::licence:
      write_markdown(out, split_lines(licence));
      break;
    case Special::guide:
      out << ".PP\nThe online documents, each opened by the Help menu or by the Help button of a "
             "dialog:\n";
      write_topic_list(out, false);
      break;
    case Special::howto_toc:
      out << ".PP\nThe how-to pages:\n";
      write_topic_list(out, true);
      break;
    case Special::howto_index: {
      std::map<std::string, std::vector<std::string>> by_category;
      for (const Topic &t : topics())
        for (const std::string &c : t.categories)
          if (std::string(t.name).rfind("HT-", 0) == 0) by_category[c].push_back(t.title);
      out << ".PP\nThe command categories and the how-to pages that describe them:\n";
      for (const auto &row : by_category) {
        out << ".TP 4\n\\fB" << roff_escape(row.first) << ":\\fR\n";
        for (size_t i = 0; i < row.second.size(); i++)
          out << (i ? "; " : "") << roff_escape(row.second[i]);
        out << "\n";
      }
      break;
    }
    case Special::manual_toc: {
      out << ".PP\nThe user manual's chapters, the first five on the pages that follow:\n";
      int chapter = 1;
      for (const std::string &s : sections)
        out << ".IP " << chapter++ << ". 4\n" << roff_escape(s.empty() ? "Quivane" : s) << "\n";
      out << ".IP " << chapter++ << ". 4\nThe Command Language (UM-C3.pdf)\n";
      out << ".IP " << chapter++ << ". 4\nIndex of the command keywords (UM-IX.pdf)\n";
      break;
    }
    case Special::command_reference:
      out << ".PP\nEvery action is also a line of the command language: a category word "
             "ending in a colon, a keyword and its values. Lines are typed in the Command "
             "dialog, played from command files and context files, and sent by an external "
             "driver. The categories and their keywords:\n";
      for (int i = 0; Cmds_cat[i].name[0]; i++)
        if (strcmp(Cmds_cat[i].name, "test:") != 0) write_category(out, Cmds_cat[i]);
      break;
    case Special::keyword_index: {
      std::vector<std::pair<std::string, std::string>> index;
      for (int i = 0; Cmds_cat[i].name[0]; i++) {
        if (strcmp(Cmds_cat[i].name, "test:") == 0) continue;
        int n = cmd_keyword_count(Cmds_cat[i].keywords);
        for (int k = 0; k < n; k++) {
          const char *kw = Cmds_cat[i].keywords[k].keyword;
          if (kw[0] != '.' && kw[0] != ' ') index.push_back({kw, Cmds_cat[i].name});
        }
      }
      std::sort(index.begin(), index.end());
      out << ".PP\nEvery keyword of the command language, with its category:\n.nf\n";
      for (const auto &e : index) out << roff_escape(e.first) << "\t" << roff_escape(e.second) << "\n";
      out << ".fi\n";
      break;
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: make_help_docs README RELEASE_NOTES LICENCE OUTDIR\n");
    return 2;
  }
  std::string readme_text, release_notes, licence;
  if (!read_text(argv[1], readme_text) || !read_text(argv[2], release_notes) ||
      !read_text(argv[3], licence)) {
    fprintf(stderr, "make_help_docs: cannot read %s, %s or %s\n", argv[1], argv[2], argv[3]);
    return 1;
  }
  app_init();
  auto readme = readme_sections(readme_text);
  const std::string outdir = argv[4];
  for (const Topic &t : topics()) {
    std::string path = outdir + "/" + t.name + ".man";
    std::ofstream out(path);
    if (!out) {
      fprintf(stderr, "make_help_docs: cannot write %s\n", path.c_str());
      return 1;
    }
    write_header(out, t);
    Special kind = special_of(t.name);
    write_special(out, kind, release_notes, licence, t.sections);
    for (const std::string &s : t.sections) {
      auto it = readme.sections.find(s);
      if (it == readme.sections.end()) {
        fprintf(stderr, "make_help_docs: the README has no section \"%s\"\n", s.c_str());
        return 1;
      }
      if (kind != Special::release_notes)
        out << ".SH \"" << roff_escape(s.empty() ? std::string("Quivane") : s) << "\"\n";
      write_markdown(out, it->second);
    }
    if (!t.categories.empty()) {
      out << ".SH \"Commands\"\n.PP\nWhat the dialogs do is also written as these command lines "
             "(see The Command Language):\n";
      for (const std::string &c : t.categories) {
        const Cmd_category_rec *row = find_category(c);
        if (!row) {
          fprintf(stderr, "make_help_docs: no command category %s:\n", c.c_str());
          return 1;
        }
        write_category(out, *row);
      }
    }
    if (!out.flush()) {
      fprintf(stderr, "make_help_docs: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
