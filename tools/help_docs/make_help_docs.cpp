// Writes the online help documents' sources: one manual page (roff, "an"
// macros) per help topic the client opens: the topic's text for the user
// (docs/help/topics/<topic>.md), the release notes with the README's list of
// what the program does not do yet, the licence, and the command language's
// categories and keywords with the values each takes, read from the
// installed command tables so the lists never drift from the program.
//
//   make_help_docs README RELEASE_NOTES LICENCE TOPICS_DIR OUTDIR
//
// writes OUTDIR/<topic>.man for every row of topics(); make_help_docs.sh
// turns each into a PDF document.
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

// A help topic: the base name of its document, its title and the command
// categories whose keywords its last section lists. Its text is
// docs/help/topics/<name>.md, written for the user.
struct Topic {
  const char *name;
  const char *title;
  std::vector<std::string> categories;
};

// What a topic's page is built of besides its text and categories.
enum class Special { none, release_notes, licence, guide, howto_toc, howto_index,
                     command_reference, keyword_index };

// The README section the release notes carry: what the program does not do.
const std::string Not_yet = "What it does not do yet";

const std::vector<Topic> &topics() {
  static const std::vector<Topic> rows = {
      {"release_notes", "Release Notes", {}},
      {"HT-Online", "Guide to Online Documentation", {}},
      {"HT-Overview", "Quivane Overview", {}},
      {"HT-QuickIconRef", "Quick Icon Reference", {}},
      {"HT-TOC", "How To Table of Contents", {}},
      {"HT-IX", "How To Index", {}},
      {"UM-TOC", "User Manual", {}},
      {"UM-IX", "User Manual Index", {}},
      {"UM-C3", "The Command Language", {}},
      {"UM-Lic-SM-Agr", "License Agreement", {}},
      {"HT-Anim-Flipbook", "How To Animate with the Flipbook", {"anim_flipbook"}},
      {"HT-Anim-Keyframe", "How To Animate with Keyframes", {"anim_keyframe", "anim_recorders"}},
      {"HT-Anim-Traces", "How To Animate Particle Traces", {"anim_traces"}},
      {"HT-Annot-Text", "How To Annotate with Text", {"text", "annotation"}},
      {"HT-Config-IconBar", "How To Configure the Icon Bar", {}},
      {"HT-Config-Mouse", "How To Configure the Mouse Buttons", {}},
      {"HT-Misc-FDE", "How To Use the Feature Detail Editors", {}},
      {"HT-Misc-FileSelect", "How To Select Files", {}},
      {"HT-Part-Color", "How To Colour Parts", {"function"}},
      {"HT-QPP-Dataset", "How To Query the Dataset", {}},
      {"HT-QPP-Interactive", "How To Probe Interactively", {"query_interact"}},
      {"HT-QPP-PlotAttr", "How To Set Plot Attributes", {"plot", "curve"}},
      {"HT-QPP-Time", "How To Query over Time", {"query_ent_var"}},
      {"HT-Read-ABAQUS", "How To Read ABAQUS Data", {}},
      {"HT-Read-ANSYS", "How To Read ANSYS Data", {}},
      {"HT-Read-Data", "How To Read Data", {"data", "data_partbuild"}},
      {"HT-Read-ESTET", "How To Read ESTET Data", {}},
      {"HT-Read-FAST", "How To Read FAST Data", {}},
      {"HT-Read-FIDAP", "How To Read FIDAP Data", {}},
      {"HT-Read-MOVIE", "How To Read MOVIE Data", {}},
      {"HT-Read-N3S", "How To Read N3S Data", {}},
      {"HT-Read-PLOT3D", "How To Read PLOT3D Data", {}},
      {"HT-Read-Q5", "How To Read Q5 Data", {}},
      {"HT-Read-Q6", "How To Read Case Data", {}},
      {"HT-Read-TARV", "How To Read TARV Data", {}},
      {"HT-Run-AutoConn", "How To Connect a Server", {"connect"}},
      {"HT-Save-Archive", "How To Save and Restore a Full Backup", {}},
      {"HT-Save-CmdFile", "How To Record and Play Command Files", {"command"}},
      {"HT-Save-Context", "How To Save and Restore a Context", {}},
      {"HT-Save-Geometry", "How To Save Geometric Entities", {"savegeom"}},
      {"HT-Save-Image", "How To Print and Save Images", {"anim_recorders"}},
      {"HT-Save-Scenario", "How To Save a Scenario", {}},
      {"HT-Tools-Cone", "How To Use the Cone Tool", {}},
      {"HT-Tools-Cursor", "How To Use the Cursor Tool", {}},
      {"HT-Tools-Cylinder", "How To Use the Cylinder Tool", {}},
      {"HT-Tools-Line", "How To Use the Line Tool", {}},
      {"HT-Tools-Plane", "How To Use the Plane Tool", {}},
      {"HT-Tools-SoR", "How To Use the Surface of Revolution Tool", {}},
      {"HT-Tools-Sphere", "How To Use the Sphere Tool", {}},
      {"HT-Var-Activate", "How To Activate Variables", {"variables"}},
      {"HT-Var-Create", "How To Create Variables", {}},
      {"HT-View-Frames", "How To Use Frames", {"frame"}},
      {"HT-View-Look", "How To Set the Look-At and Look-From Points", {}},
      {"HT-View-Reset", "How To Reset the View", {}},
      {"HT-View-Viewports", "How To Use Viewports", {"viewport"}},
      {"HT-View-Xform", "How To Transform the View", {"view_transf"}},
      {"HT-View-ZClip", "How To Set the Z-Clip Planes", {}},
      {"HT-Viz-Arrows", "How To Show Vector Arrows", {"vctarrow"}},
      {"HT-Viz-Clip", "How To Make Clips", {"clip"}},
      {"HT-Viz-Contour", "How To Make Contours", {"contour"}},
      {"HT-Viz-Developed", "How To Make Developed Surfaces", {"devsrf"}},
      {"HT-Viz-Displacement", "How To Show Displacements", {}},
      {"HT-Viz-ElevSurf", "How To Make Elevated Surfaces", {"elevsurf"}},
      {"HT-Viz-Isosurface", "How To Make Isosurfaces", {"isos"}},
      {"HT-Viz-Part", "How To Change Part Attributes", {"part", "model"}},
      {"HT-Viz-Profile", "How To Make Profiles", {"profile"}},
      {"HT-Viz-SubsetParts", "How To Make Subset Parts", {"subset"}},
      {"HT-Viz-Tensor", "How To Show Tensor Glyphs", {"tensor"}},
      {"HT-Viz-TimeSteps", "How To Change the Time Step", {"solution_time"}},
      {"HT-Viz-Traces", "How To Make Particle Traces", {"ptrace"}},
  };
  return rows;
}

Special special_of(const std::string &name) {
  static const std::map<std::string, Special> kinds = {
      {"release_notes", Special::release_notes}, {"UM-Lic-SM-Agr", Special::licence},
      {"HT-Online", Special::guide},             {"HT-TOC", Special::howto_toc},
      {"HT-IX", Special::howto_index},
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
  std::string current;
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
    if (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0) {
      bool sub = line[2] == '#';
      out << (sub ? ".SS \"" : ".SH \"") << roff_escape(line.substr(sub ? 4 : 3)) << "\"\n";
      paragraph_open = false;
      continue;
    }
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

// A keyword row that the command language keeps for an attribute slot of its
// dialog but that a typed line does not use: the second and third value of an
// attribute (keywords "1", "2", "1g", "2b"), the slots read from the dialogs
// alone and the recorder's own bookkeeping rows.
bool internal_row(const Cmd_category_rec &cat, const Cmd_keyword_rec &kw) {
  const std::string name = cat.name, word = kw.keyword;
  if (word.empty() || word[0] == '.' || word[0] == ' ' || kw.type == 'i') return true;
  if (word[0] >= '0' && word[0] <= '9') return true;
  if (word == "dummy_chng_slot" || word == "create_desc" || word == "not_used") return true;
  if (kw.type == 'm' && (name == "clip:" || name == "query_ent_var:")) return true;
  if (name == "contour:" && word == "palette") return true;
  return false;
}

// The values of the rows whose category reads them itself (type letters m
// and u, and the actions that read the rest of the line), by "category
// keyword".
const std::map<std::string, std::string> &special_values() {
  static const std::map<std::string, std::string> rows = {
      {"part: viewport_vis", "on | off, then the viewport numbers (1 to 16)"},
      {"anim_traces: head_variable", "<variable name>"},
      {"frame: symmetry_file", "<file name>"},
      {"query_ent_var: variable", "<variable name>"},
      {"query_ent_var: part_idbyname", "<part name>"},
      {"text: new_or_mod_text", "<integer#> <text>: the text's number and its words"},
      {"line: new_or_mod_line", "<integer#>: the line's number"},
      {"logo: new_or_mod_logo", "<integer#> <file name>: the logo's number and its picture file"},
      {"file: scenario_desc_begin",
       "(an action; the lines after it are the description, up to file: scenario_desc_end)"},
      {"file: scenario_desc_end", "(an action: ends the description)"},
  };
  return rows;
}

// The values a keyword takes: its option words, or one <integer#>,
// <float#> or <text> per value, ON | OFF, a variable's or a part's name.
// An empty text for a keyword that takes values is a table this generator
// does not know: the build stops rather than print a wrong page.
std::string value_words(const Cmd_category_rec &cat, const Cmd_keyword_rec &kw) {
  std::string out;
  auto special = special_values().find(std::string(cat.name) + " " + kw.keyword);
  if (special != special_values().end()) return special->second;
  if (kw.options && kw.options[0].keyword[0]) {
    for (const Cmd_option_rec *o = kw.options; o->keyword[0]; o++)
      out += std::string(out.empty() ? "" : " | ") + o->keyword;
    return out;
  }
  switch (kw.type) {
    case 'n': return "ON | OFF";
    case 'v': return "<variable name> | none";
    case 'p':
      if (strcmp(kw.keyword, "elt_partbyname") == 0) return "<part name>";
      return "<variable name> [x | y | z]";
    case 'b': return "(an action; the lines after it give the numbers, and select_end ends them)";
    case 'e': return "(an action: ends the numbers of a selection)";
    case 'o': return kw.nvalues == 0 ? "(the keyword alone chooses this)" : "";
    case 'z': return kw.nvalues == 0 ? "(an action: no value)" : "";
    default: break;
  }
  const char *word = kw.type == 'd' ? "<integer#>" : kw.type == 'f' ? "<float#>"
                     : kw.type == 's' ? "<text>" : nullptr;
  if (kw.nvalues == 0 && (kw.type == 'd' || kw.type == 'f' || kw.type == 's'))
    return "(an action: no value)";
  for (int i = 0; word && i < kw.nvalues; i++) out += std::string(i ? " " : "") + word;
  return out;
}

// The keywords of one category as a tagged list: each keyword and the
// values it takes. False when a keyword's values are unknown.
bool write_category(std::ostream &out, const Cmd_category_rec &row) {
  out << ".SS \"" << roff_escape(row.name) << "\"\n";
  int n = cmd_keyword_count(row.keywords);
  int shown = 0;
  std::vector<std::string> seen;
  for (int k = 0; k < n; k++) {
    const Cmd_keyword_rec &kw = row.keywords[k];
    if (internal_row(row, kw)) continue;
    if (std::find(seen.begin(), seen.end(), kw.keyword) != seen.end()) continue;
    seen.push_back(kw.keyword);
    std::string values = value_words(row, kw);
    if (values.empty()) {
      fprintf(stderr, "make_help_docs: the values of %s %s (type %c, %d values) are not known\n",
              row.name, kw.keyword, kw.type, kw.nvalues);
      return false;
    }
    out << ".TP 4\n\\fB" << roff_escape(row.name) << " " << roff_escape(kw.keyword) << "\\fR\n";
    out << roff_escape(values) << "\n";
    shown++;
  }
  if (shown == 0) out << ".PP\nThis category has no keywords in this version.\n";
  return true;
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

// The topic's own text; false when it is missing.
bool topic_text(const std::string &dir, const Topic &t, std::string &out) {
  return read_text(dir + "/" + t.name + ".md", out);
}

bool write_special(std::ostream &out, Special kind, const std::string &release_notes,
                   const std::string &licence, const std::vector<std::string> &not_yet) {
  switch (kind) {
    case Special::none:
      break;
    case Special::release_notes:
      write_markdown(out, split_lines(release_notes));
      out << ".SH \"" << roff_escape(Not_yet) << "\"\n";
      write_markdown(out, not_yet);
      break;
    case Special::licence:
      write_markdown(out, split_lines(licence));
      break;
    case Special::guide:
      out << ".SH \"The documents\"\n";
      write_topic_list(out, false);
      break;
    case Special::howto_toc:
      out << ".SH \"The how-to pages\"\n";
      write_topic_list(out, true);
      break;
    case Special::howto_index: {
      std::map<std::string, std::vector<std::string>> by_category;
      for (const Topic &t : topics())
        for (const std::string &c : t.categories)
          if (std::string(t.name).rfind("HT-", 0) == 0) by_category[c].push_back(t.title);
      out << ".SH \"By command category\"\n";
      for (const auto &row : by_category) {
        out << ".TP 4\n\\fB" << roff_escape(row.first) << ":\\fR\n";
        for (size_t i = 0; i < row.second.size(); i++)
          out << (i ? "; " : "") << roff_escape(row.second[i]);
        out << "\n";
      }
      break;
    }
    case Special::command_reference:
      out << ".SH \"The categories and their keywords\"\n";
      for (int i = 0; Cmds_cat[i].name[0]; i++)
        if (strcmp(Cmds_cat[i].name, "test:") != 0 && !write_category(out, Cmds_cat[i]))
          return false;
      break;
    case Special::keyword_index: {
      std::vector<std::pair<std::string, std::string>> index;
      for (int i = 0; Cmds_cat[i].name[0]; i++) {
        if (strcmp(Cmds_cat[i].name, "test:") == 0) continue;
        int n = cmd_keyword_count(Cmds_cat[i].keywords);
        for (int k = 0; k < n; k++) {
          const Cmd_keyword_rec &kw = Cmds_cat[i].keywords[k];
          std::pair<std::string, std::string> e{kw.keyword, Cmds_cat[i].name};
          if (!internal_row(Cmds_cat[i], kw) && std::find(index.begin(), index.end(), e) == index.end())
            index.push_back(e);
        }
      }
      std::sort(index.begin(), index.end());
      out << ".SH \"Every keyword, with its category\"\n.nf\n";
      for (const auto &e : index) out << roff_escape(e.first) << "\t" << roff_escape(e.second) << "\n";
      out << ".fi\n";
      break;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: make_help_docs README RELEASE_NOTES LICENCE TOPICS_DIR OUTDIR\n");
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
  auto not_yet = readme.sections.find(Not_yet);
  if (not_yet == readme.sections.end()) {
    fprintf(stderr, "make_help_docs: the README has no section \"%s\"\n", Not_yet.c_str());
    return 1;
  }
  const std::string topics_dir = argv[4], outdir = argv[5];
  for (const Topic &t : topics()) {
    Special kind = special_of(t.name);
    std::string text;
    if (!topic_text(topics_dir, t, text) && kind != Special::release_notes &&
        kind != Special::licence) {
      fprintf(stderr, "make_help_docs: the help topic %s has no text (%s/%s.md)\n", t.name,
              topics_dir.c_str(), t.name);
      return 1;
    }
    std::string path = outdir + "/" + t.name + ".man";
    std::ofstream out(path);
    if (!out) {
      fprintf(stderr, "make_help_docs: cannot write %s\n", path.c_str());
      return 1;
    }
    write_header(out, t);
    write_markdown(out, split_lines(text));
    if (!write_special(out, kind, release_notes, licence, not_yet->second)) return 1;
    if (!t.categories.empty()) {
      out << ".SH \"Commands\"\n.PP\nWhat the dialogs do is also written as these command lines "
             "(see The Command Language):\n";
      for (const std::string &c : t.categories) {
        const Cmd_category_rec *row = find_category(c);
        if (!row) {
          fprintf(stderr, "make_help_docs: no command category %s:\n", c.c_str());
          return 1;
        }
        if (!write_category(out, *row)) return 1;
      }
    }
    if (!out.flush()) {
      fprintf(stderr, "make_help_docs: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
