// Math expressions of the calculator (see calc_math.h): a tokenizer, a
// recursive-descent parser that builds a tree and types it as it goes, and
// an evaluator that takes the items in blocks, each block through the whole
// tree (element-wise, so its result does not depend on the threads or the
// blocks; its temporaries are a block's, not the part's).
#include "compute/calc_math.h"

#include <omp.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// ---- tokens ----
enum Tok { T_END, T_NUM, T_NAME, T_OP, T_BAD };

struct Token {
  Tok t;
  std::string text;  // name, or the operator character
  double num = 0;
};

bool reserved(char c) { return c && strchr("!#$()*+-/@[]^,", c); }

// Splits text into tokens; a reserved character that starts none becomes
// a T_BAD token, which the parser refuses where it stands.
void tokenize(const std::string &s, std::vector<Token> *out) {
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (isspace((unsigned char)c)) {
      i++;
      continue;
    }
    bool digit_next = i + 1 < n && isdigit((unsigned char)s[i + 1]);
    if (isdigit((unsigned char)c) || (c == '.' && digit_next)) {
      size_t j = i;
      while (j < n && isdigit((unsigned char)s[j])) j++;
      if (j < n && s[j] == '.') {
        j++;
        while (j < n && isdigit((unsigned char)s[j])) j++;
      }
      if (j < n && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (s[k] == '+' || s[k] == '-')) k++;
        if (k < n && isdigit((unsigned char)s[k])) {
          while (k < n && isdigit((unsigned char)s[k])) k++;
          j = k;
        }
      }
      Token t{T_NUM, s.substr(i, j - i)};
      t.num = strtod(t.text.c_str(), nullptr);
      out->push_back(t);
      i = j;
    } else if (strchr("()*+-/[]^,", c)) {
      out->push_back({T_OP, std::string(1, c)});
      i++;
    } else if (reserved(c)) {
      out->push_back({T_BAD, std::string(1, c)});
      i++;
    } else {
      size_t j = i;
      while (j < n && !reserved(s[j]) && !isspace((unsigned char)s[j])) j++;
      out->push_back({T_NAME, s.substr(i, j - i)});
      i = j;
    }
  }
  out->push_back({T_END, ""});
}

std::string upper(std::string s) {
  for (char &c : s) c = (char)toupper((unsigned char)c);
  return s;
}

// ---- functions ----
enum Func { F_ABS, F_ACOS, F_ASIN, F_ATAN, F_COS, F_CROSS, F_DOT, F_EXP, F_LOG, F_LOG10, F_RMS,
            F_SIN, F_SQRT, F_TAN, F_NONE };
const char *const Func_names[] = {"ABS", "ACOS", "ASIN", "ATAN", "COS", "CROSS", "DOT",
                                  "EXP", "LOG", "LOG10", "RMS", "SIN", "SQRT", "TAN"};

Func func_of(const std::string &name) {
  std::string u = upper(name);
  for (int f = 0; f < F_NONE; f++)
    if (u == Func_names[f]) return (Func)f;
  return F_NONE;
}

}  // namespace

// ---- tree ----
enum Node_op { N_NUM, N_SYM, N_NODE, N_NEG, N_ADD, N_SUB, N_MUL, N_DIV, N_POW, N_COMP, N_FUNC };

struct Calc_node_rec {
  Node_op op;
  int kind = CALC_CONSTANT;  // Calc_kind of its value
  double num = 0;            // N_NUM
  int sym = -1;              // N_SYM, N_NODE
  int comp = -1;             // N_COMP, N_NODE: 0..2, -1 none
  int node = 0;              // N_NODE: 1-based
  Func func = F_NONE;
  std::shared_ptr<Calc_node_rec> a, b;
};

namespace {

using Node = std::shared_ptr<Calc_node_rec>;

struct Parser {
  std::vector<Token> toks;
  size_t at = 0;
  const std::vector<Calc_sym_rec> *syms;
  Calc_math_rec *out;
  int code = CALC_OK;  // first fault other than an unknown name
  int ops = 0;         // nodes made, at most CALC_OPS_MAX
  int nest = 0;        // levels open in unary(), at most CALC_NEST_MAX

  const Token &peek() const { return toks[at]; }
  bool is_op(const char *op) const { return peek().t == T_OP && peek().text == op; }
  Node fail(int c) {
    if (code == CALC_OK) code = c;
    return nullptr;
  }
  // A new node; one more than the calculator holds stops the parse (the
  // node is still given, so that no caller meets a null one).
  Node make(Node_op op, int kind, Node a = nullptr, Node b = nullptr) {
    if (++ops > CALC_OPS_MAX) fail(CALC_INSTRUCTIONS_FULL);
    Node n = std::make_shared<Calc_node_rec>();
    n->op = op;
    n->kind = kind;
    n->a = a;
    n->b = b;
    return n;
  }

  // Where an operand is due but an operator or the end stands.
  Node missing_operand() {
    if (peek().t == T_END) return fail(CALC_ENDS_EARLY);
    if (is_op(")") || is_op("]")) return fail(CALC_PARENTHESES);
    if (peek().t == T_BAD) return fail(CALC_UNKNOWN_OPERATOR);
    return fail(CALC_NO_OPERANDS);
  }

  // A run of operands of next joined left to right by the two operators.
  Node chain(const char *op1, Node_op n1, const char *op2, Node_op n2, Node (Parser::*next)()) {
    Node l = (this->*next)();
    while (l && code == CALC_OK && (is_op(op1) || is_op(op2))) {
      Node_op op = is_op(op1) ? n1 : n2;
      at++;
      Node r = (this->*next)();
      if (!r) return nullptr;
      l = binary(op, l, r);
    }
    return l;
  }
  Node expr() { return chain("+", N_ADD, "-", N_SUB, &Parser::term); }
  Node term() { return chain("*", N_MUL, "/", N_DIV, &Parser::unary); }
  // Every level of nesting (a parenthesis, a call's arguments, a sign, a
  // power) passes through here: the depth of the parse is bounded here.
  Node unary() {
    if (nest >= CALC_NEST_MAX) return fail(CALC_INSTRUCTIONS_FULL);
    nest++;
    Node n = signed_operand();
    nest--;
    return n;
  }
  Node signed_operand() {
    if (is_op("-") || is_op("+")) {
      bool neg = is_op("-");
      at++;
      Node a = unary();
      if (!a || !neg) return a;
      return make(N_NEG, a->kind, a);
    }
    return power();
  }
  Node power() {
    Node l = postfix();
    if (l && is_op("^")) {
      at++;
      Node r = unary();
      if (!r) return nullptr;
      return binary(N_POW, l, r);
    }
    return l;
  }
  Node postfix() {
    Node p = primary();
    while (p && is_op("[")) {
      at++;
      const Token t = peek();
      if (t.t == T_END) return fail(CALC_ENDS_EARLY);
      at++;
      if (!is_op("]")) return fail(CALC_PARENTHESES);
      at++;
      std::string u = upper(t.text);
      if (t.t == T_NAME && (u == "X" || u == "Y" || u == "Z")) {
        if (p->kind != CALC_VECTOR) return fail(CALC_BAD_COMPONENT);
        Node c = make(N_COMP, CALC_SCALAR, p);
        c->comp = u[0] - 'X';
        p = c;
      } else if (t.t == T_NUM && t.num >= 1 && t.num == std::floor(t.num) && t.num < 2e9) {
        // A value at a node: a field's scalar, or a picked component of one.
        Node field = p->op == N_COMP ? p->a : p;
        if (p->kind != CALC_SCALAR || field->op != N_SYM) return fail(CALC_BAD_COMPONENT);
        Node n = make(N_NODE, CALC_CONSTANT);
        n->sym = field->sym;
        n->comp = p->op == N_COMP ? p->comp : -1;
        n->node = (int)t.num;
        out->explicit_node = true;
        p = n;
      } else {
        return fail(CALC_BAD_COMPONENT);
      }
    }
    return p;
  }
  Node primary() {
    const Token t = peek();
    if (t.t == T_NUM) {
      at++;
      Node n = make(N_NUM, CALC_CONSTANT);
      n->num = t.num;
      return n;
    }
    if (t.t == T_OP && t.text == "(") {
      at++;
      Node e = expr();
      if (!e) return nullptr;
      if (!is_op(")")) return fail(peek().t == T_END || is_op("]") ? CALC_PARENTHESES : CALC_UNKNOWN_OPERATOR);
      at++;
      return e;
    }
    if (t.t == T_NAME) {
      at++;
      if (is_op("(")) return call(t.text);
      return name(t.text);
    }
    return missing_operand();
  }
  Node name(const std::string &text) {
    for (size_t s = 0; s < syms->size(); s++) {
      const Calc_sym_rec &sym = (*syms)[s];
      if (sym.name != text) continue;
      if (sym.refused) out->refused = true;
      if (sym.measured) out->measured = true;
      int step = -1;
      if (time_step_follows()) {
        if (sym.coords) return fail(CALC_STEP_COORDS);
        if (sym.computed) return fail(CALC_STEP_COMPUTED);
        if ((step = time_step()) < 0) return fail(CALC_BAD_STEP);
      }
      if (step < 0) {
        bool seen = false;
        for (int u : out->used) seen |= u == (int)s;
        if (!seen) out->used.push_back((int)s);
      }
      if (sym.kind == CALC_CONSTANT) {
        Node n = make(N_NUM, CALC_CONSTANT);
        n->num = step < 0 ? sym.value : (size_t)step < sym.at_steps.size() ? sym.at_steps[step] : 0;
        if (step >= 0) timed_slot((int)s, step);  // the caller checks that the step exists
        return n;
      }
      Node n = make(N_SYM, sym.kind);
      n->sym = step < 0 ? (int)s : (int)syms->size() + timed_slot((int)s, step);
      return n;
    }
    if (text == "PI") {
      Node n = make(N_NUM, CALC_CONSTANT);
      n->num = M_PI;
      return n;
    }
    out->unknown.push_back(text);
    return make(N_NUM, CALC_CONSTANT);  // stands in so that the parse goes on
  }
  // "[" and a name starting with T stand right behind a variable's name.
  bool time_step_follows() const {
    if (!is_op("[") || at + 1 >= toks.size()) return false;
    const Token &t = toks[at + 1];
    return t.t == T_NAME && (t.text[0] == 'T' || t.text[0] == 't');
  }
  // Reads "[Tn]": n, or -1 when n is not a whole number or "]" is missing.
  int time_step() {
    const std::string digits = toks[at + 1].text.substr(1);
    at += 2;
    if (digits.empty() || digits.size() > 9 || !is_op("]")) return -1;
    for (char c : digits)
      if (!isdigit((unsigned char)c)) return -1;
    at++;
    return atoi(digits.c_str());
  }
  // The index of the timed read of symbol s at step, added when new.
  int timed_slot(int s, int step) {
    for (size_t k = 0; k < out->timed.size(); k++)
      if (out->timed[k].sym == s && out->timed[k].step == step) return (int)k;
    out->timed.push_back({s, step});
    return (int)out->timed.size() - 1;
  }
  Node call(const std::string &fname) {
    Func f = func_of(fname);
    at++;  // "("
    std::vector<Node> args;
    if (!is_op(")")) {
      for (;;) {
        Node a = expr();
        if (!a) return nullptr;
        args.push_back(a);
        if (!is_op(",")) break;
        at++;
      }
    }
    if (!is_op(")")) return fail(peek().t == T_END || is_op("]") ? CALC_PARENTHESES : CALC_UNKNOWN_OPERATOR);
    at++;
    if (f == F_NONE) {
      out->unknown.push_back(fname);
      return make(N_NUM, CALC_CONSTANT);
    }
    const int want = f == F_DOT || f == F_CROSS ? 2 : 1;
    if ((int)args.size() != want) return fail(CALC_NO_OPERANDS);
    Node n = make(N_FUNC, CALC_SCALAR, args[0], want == 2 ? args[1] : nullptr);
    n->func = f;
    const int k = args[0]->kind;
    switch (f) {
      case F_DOT:
      case F_CROSS:
        if (k != CALC_VECTOR || args[1]->kind != CALC_VECTOR)
          return fail(f == F_DOT ? CALC_DOT_VECTORS : CALC_CROSS_VECTORS);
        n->kind = f == F_DOT ? CALC_SCALAR : CALC_VECTOR;
        break;
      case F_RMS:
        if (k != CALC_VECTOR) return fail(CALC_RMS_VECTOR);
        break;
      case F_ABS:
        n->kind = k == CALC_VECTOR ? CALC_SCALAR : k;
        break;
      default:
        if (k == CALC_VECTOR) return fail(CALC_UNKNOWN_OPERATOR);
        n->kind = k;
    }
    return n;
  }
  Node binary(Node_op op, Node l, Node r) {
    const int a = l->kind, b = r->kind;
    const bool va = a == CALC_VECTOR, vb = b == CALC_VECTOR;
    int kind;
    if (!va && !vb) {
      kind = a == CALC_SCALAR || b == CALC_SCALAR ? CALC_SCALAR : CALC_CONSTANT;
    } else if (op == N_ADD || op == N_SUB) {
      if (!(va && vb)) return fail(CALC_UNKNOWN_OPERATOR);
      kind = CALC_VECTOR;
    } else if (op == N_MUL) {
      if (va && vb) return fail(CALC_UNKNOWN_OPERATOR);
      kind = CALC_VECTOR;
    } else if (op == N_DIV) {
      if (vb) return fail(CALC_UNKNOWN_OPERATOR);
      kind = CALC_VECTOR;
    } else {
      return fail(CALC_UNKNOWN_OPERATOR);
    }
    return make(op, kind, l, r);
  }
};

// ---- evaluation ----
struct Val {
  int kind = CALC_CONSTANT;
  double c = 0;            // a constant
  std::vector<double> v;   // a scalar (items) or vector (3 * items, component-major)
};

struct Eval {
  const std::vector<Calc_sym_rec> *syms;
  const Calc_math_rec *m;
  const Calc_bind_rec *bind;
  long n;         // the items of the part
  long lo = 0;    // the block evaluated: items lo .. lo + len - 1
  long len = 0;
  int code = CALC_OK;
  long finished = 0;  // the nodes finished so far, in the order they finish
  long failed_at = -1;  // the finished node at which code was set

  // The value of a (a scalar or constant) at item i.
  static double at(const Val &a, long i) { return a.kind == CALC_CONSTANT ? a.c : a.v[i]; }

  // Result = f(a, b) item by item (both scalars or constants); a result
  // that is not finite from finite operands is a floating point fault.
  template <class F>
  Val zip(const Val &a, const Val &b, F f) {
    Val r;
    if (a.kind == CALC_CONSTANT && b.kind == CALC_CONSTANT) {
      r.c = f(a.c, b.c);
      if (!std::isfinite(r.c) && std::isfinite(a.c) && std::isfinite(b.c)) code = CALC_FLOATING_POINT;
      return r;
    }
    r.kind = CALC_SCALAR;
    r.v.resize(len);
    int bad = 0;
    for (long i = 0; i < len; i++) {
      double x = at(a, i), y = at(b, i), z = f(x, y);
      r.v[i] = z;
      bad |= !std::isfinite(z) && std::isfinite(x) && std::isfinite(y);
    }
    if (bad) code = CALC_FLOATING_POINT;
    return r;
  }

  Val vector_op(Node_op op, const Val &a, const Val &b) {
    Val r;
    r.kind = CALC_VECTOR;
    r.v.resize(3 * len);
    int bad = 0;
    const bool va = a.kind == CALC_VECTOR, vb = b.kind == CALC_VECTOR;
    for (long i = 0; i < len; i++) {
      for (int c = 0; c < 3; c++) {
        double x = va ? a.v[c * len + i] : at(a, i), y = vb ? b.v[c * len + i] : at(b, i), z;
        switch (op) {
          case N_ADD: z = x + y; break;
          case N_SUB: z = x - y; break;
          case N_MUL: z = x * y; break;
          default: z = y == 0 ? NAN : x / y;
        }
        r.v[c * len + i] = z;
        bad |= !std::isfinite(z) && std::isfinite(x) && std::isfinite(y);
      }
    }
    if (bad) code = CALC_FLOATING_POINT;
    return r;
  }

  // True when r (of the vector functions) is not finite at an item where
  // the vectors a and b (b may be null) it was made from are.
  bool not_finite_from_finite(const Val &r, const Val &a, const Val *b) const {
    const long rc = r.kind == CALC_VECTOR ? 3 : 1;
    for (long i = 0; i < len; i++) {
      bool made_bad = false, from_good = true;
      for (long c = 0; c < rc; c++) made_bad |= !std::isfinite(r.v[c * len + i]);
      for (long c = 0; c < 3 && made_bad; c++)
        from_good &= std::isfinite(a.v[c * len + i]) && (!b || std::isfinite(b->v[c * len + i]));
      if (made_bad && from_good) return true;
    }
    return false;
  }

  static double math1(Func f, double x) {
    switch (f) {
      case F_ABS: return std::fabs(x);
      case F_ACOS: return std::acos(x);
      case F_ASIN: return std::asin(x);
      case F_ATAN: return std::atan(x);
      case F_COS: return std::cos(x);
      case F_EXP: return std::exp(x);
      case F_LOG: return x > 0 ? std::log(x) : NAN;
      case F_LOG10: return x > 0 ? std::log10(x) : NAN;
      case F_SIN: return std::sin(x);
      case F_SQRT: return std::sqrt(x);
      case F_TAN: return std::tan(x);
      default: return NAN;
    }
  }

  Val func(const Calc_node_rec &node) {
    Val a = run(*node.a);
    if (code != CALC_OK) return a;
    if (node.func == F_DOT || node.func == F_CROSS) {
      Val b = run(*node.b);
      if (code != CALC_OK) return b;
      Val r;
      r.kind = node.func == F_DOT ? CALC_SCALAR : CALC_VECTOR;
      r.v.resize(node.func == F_DOT ? len : 3 * len);
      for (long i = 0; i < len; i++) {
        const double x[3] = {a.v[i], a.v[len + i], a.v[2 * len + i]};
        const double y[3] = {b.v[i], b.v[len + i], b.v[2 * len + i]};
        if (node.func == F_DOT) {
          r.v[i] = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
        } else {
          r.v[i] = x[1] * y[2] - x[2] * y[1];
          r.v[len + i] = x[2] * y[0] - x[0] * y[2];
          r.v[2 * len + i] = x[0] * y[1] - x[1] * y[0];
        }
      }
      if (not_finite_from_finite(r, a, &b)) code = CALC_FLOATING_POINT;
      return r;
    }
    if (a.kind == CALC_VECTOR) {  // ABS (length) or RMS
      Val r;
      r.kind = CALC_SCALAR;
      r.v.resize(len);
      const double div = node.func == F_RMS ? 3.0 : 1.0;
      for (long i = 0; i < len; i++) {
        const double x = a.v[i], y = a.v[len + i], z = a.v[2 * len + i];
        r.v[i] = std::sqrt((x * x + y * y + z * z) / div);
      }
      if (not_finite_from_finite(r, a, nullptr)) code = CALC_FLOATING_POINT;
      return r;
    }
    Val none;
    return zip(a, none, [&](double x, double) { return math1(node.func, x); });
  }

  // Evaluates node over the block; the first node to set code is noted by
  // its place in the order nodes finish, which is the same in every block.
  Val run(const Calc_node_rec &node) {
    Val r = run_node(node);
    if (code != CALC_OK && failed_at < 0) failed_at = finished;
    finished++;
    return r;
  }

  Val run_node(const Calc_node_rec &node) {
    Val r;
    switch (node.op) {
      case N_NUM:
        r.c = node.num;
        if (!std::isfinite(r.c)) code = CALC_FLOATING_POINT;  // a number beyond a double (1e400)
        return r;
      case N_SYM: {
        const float *f = bind->field ? bind->field(node.sym) : nullptr;
        if (!f) {
          code = CALC_ERROR;
          return r;
        }
        r.kind = node.kind;
        const int comps = node.kind == CALC_VECTOR ? 3 : 1;
        r.v.resize(comps * len);
        for (int c = 0; c < comps; c++)
          std::copy(f + c * n + lo, f + c * n + lo + len, r.v.begin() + c * len);
        return r;
      }
      case N_NODE: {
        const size_t own = syms->size();
        const Calc_sym_rec &s = (*syms)[(size_t)node.sym < own ? node.sym : m->timed[node.sym - own].sym];
        if (!bind->node_value || !bind->node_value(node.sym, node.comp, node.node, &r.c))
          code = s.coords ? CALC_NO_NODE_COORD : s.kind == CALC_VECTOR ? CALC_NO_NODE_VECTOR : CALC_NO_NODE_SCALAR;
        return r;
      }
      case N_NEG: {
        Val a = run(*node.a);
        if (a.kind == CALC_CONSTANT) a.c = -a.c;
        for (double &x : a.v) x = -x;
        return a;
      }
      case N_COMP: {
        Val a = run(*node.a);
        if (code != CALC_OK) return a;
        r.kind = CALC_SCALAR;
        r.v.assign(a.v.begin() + node.comp * len, a.v.begin() + (node.comp + 1) * len);
        return r;
      }
      case N_FUNC: return func(node);
      default: break;
    }
    Val a = run(*node.a);
    if (code != CALC_OK) return a;
    Val b = run(*node.b);
    if (code != CALC_OK) return b;
    if (a.kind == CALC_VECTOR || b.kind == CALC_VECTOR) return vector_op(node.op, a, b);
    switch (node.op) {
      case N_ADD: return zip(a, b, [](double x, double y) { return x + y; });
      case N_SUB: return zip(a, b, [](double x, double y) { return x - y; });
      case N_MUL: return zip(a, b, [](double x, double y) { return x * y; });
      case N_DIV: return zip(a, b, [](double x, double y) { return y == 0 ? NAN : x / y; });
      default: return zip(a, b, [](double x, double y) { return std::pow(x, y); });
    }
  }
};

}  // namespace

std::vector<std::string> calc_math_names(const std::string &text) {
  std::vector<Token> toks;
  std::vector<std::string> names;
  tokenize(text, &toks);
  for (size_t k = 0; k < toks.size(); k++) {
    bool called = k + 1 < toks.size() && toks[k + 1].t == T_OP && toks[k + 1].text == "(";
    // A component or a time step in brackets is no name.
    bool picked = k > 0 && toks[k - 1].t == T_OP && toks[k - 1].text == "[";
    if (toks[k].t == T_NAME && !picked && !(called && func_of(toks[k].text) != F_NONE))
      names.push_back(toks[k].text);
  }
  return names;
}

void calc_math_parse(const std::string &text, const std::vector<Calc_sym_rec> &syms, Calc_math_rec *out) {
  *out = Calc_math_rec();
  Parser p;
  p.syms = &syms;
  p.out = out;
  tokenize(text, &p.toks);
  Node root = p.expr();
  if (root && p.code == CALC_OK && p.peek().t != T_END) {
    const Token &t = p.peek();
    p.fail(t.t == T_OP && (t.text == ")" || t.text == "]") ? CALC_PARENTHESES : CALC_UNKNOWN_OPERATOR);
  }
  if (p.code != CALC_OK) {
    out->code = p.code;
  } else if (!out->unknown.empty()) {
    out->code = CALC_UNKNOWN_NAME;
  } else {
    out->root = root;
    out->kind = root->kind;
  }
}

void calc_fault_add(Calc_fault_rec *total, const Calc_fault_rec &piece) {
  if (piece.failed_at >= 0 && (total->failed_at < 0 || piece.failed_at < total->failed_at)) {
    total->code = piece.code;
    total->failed_at = piece.failed_at;
  }
  total->beyond |= piece.beyond;
}

int calc_fault_code(const Calc_fault_rec &f) {
  if (f.failed_at >= 0) return f.code;
  return f.beyond ? CALC_FLOATING_POINT : CALC_OK;
}

bool calc_math_itemwise(const Calc_math_rec &m) {
  return m.code == CALC_OK && m.root && m.kind != CALC_CONSTANT && !m.explicit_node && m.timed.empty();
}

int calc_math_eval(const Calc_math_rec &m, const std::vector<Calc_sym_rec> &syms,
                   const Calc_bind_rec &bind, Ds_floats *out, Calc_fault_rec *fault) {
  Calc_fault_rec met;
  if (!fault) fault = &met;
  *fault = Calc_fault_rec();
  if (m.code != CALC_OK || !m.root) {
    fault->code = m.code != CALC_OK ? m.code : CALC_ERROR;
    fault->failed_at = 0;
    return fault->code;
  }
  const long n = m.kind == CALC_CONSTANT ? 0 : bind.items;
  const int threads = bind.threads > 0 ? bind.threads : omp_get_max_threads();
  // A finite result beyond a float's range cannot be held: refused as an
  // overflow within the double's range is.
  auto beyond_float = [](double x) { return std::isfinite(x) && std::fabs(x) > FLT_MAX; };
  // The field reads: an item where one is undefined is undefined.
  std::vector<std::pair<const float *, int>> reads;  // (values, components)
  auto add_read = [&](int slot, int sym_index) {
    const Calc_sym_rec &sym = syms[sym_index];
    const float *f = sym.kind == CALC_CONSTANT || !bind.field ? nullptr : bind.field(slot);
    if (f) reads.push_back({f, sym.kind == CALC_VECTOR ? 3 : 1});
  };
  // The tree is evaluated block by block of items, each block through the
  // whole tree into its stretch of out, so that the temporaries are the
  // size of a block and not of the part. An empty part is one empty block:
  // the faults that do not depend on the items still show.
  const long block = 4096;
  const long blocks = n > 0 ? (n + block - 1) / block : 1;
  const int comps = m.kind == CALC_VECTOR ? 3 : 1;
  struct Outcome {
    int code = CALC_OK;
    long failed_at = -1;
    bool beyond = false;  // an item beyond a float that is not undefined
    double constant = 0;
  };
  std::vector<Outcome> outcome(blocks);
  if (m.kind != CALC_CONSTANT) {
    for (int s : m.used) add_read(s, s);
    for (size_t k = 0; k < m.timed.size(); k++) add_read((int)(syms.size() + k), m.timed[k].sym);
    ds_grow_unfilled(out, (size_t)comps * n);  // every item is written below
  }
#pragma omp parallel for schedule(static) num_threads(threads) if (n > 65536)
  for (long b = 0; b < blocks; b++) {
    Eval e;
    e.syms = &syms;
    e.m = &m;
    e.bind = &bind;
    e.n = n;
    e.lo = b * block;
    e.len = std::min(block, n - e.lo);
    Val r = e.run(*m.root);
    Outcome &o = outcome[b];
    o.code = e.code;
    o.failed_at = e.failed_at;
    if (e.code != CALC_OK) continue;
    if (r.kind != m.kind) {  // the tree's type decides the result's layout
      o.code = CALC_ERROR;
      o.failed_at = e.finished;
      continue;
    }
    if (r.kind == CALC_CONSTANT) {
      o.constant = r.c;
      continue;
    }
    std::vector<long> beyond;  // items too large for a float, unless found undefined below
    for (int c = 0; c < comps; c++)
      for (long i = 0; i < e.len; i++) {
        const double x = r.v[c * e.len + i];
        float &y = (*out)[c * n + e.lo + i];
        if (beyond_float(x)) {
          beyond.push_back(c * n + e.lo + i);
          y = x > 0 ? HUGE_VALF : -HUGE_VALF;  // no float holds it
        } else {
          y = (float)x;
        }
      }
    for (const auto &f : reads)
      for (long i = e.lo; i < e.lo + e.len; i++)
        for (int c = 0; c < f.second; c++)
          if (f.first[c * n + i] == bind.undefined)
            for (int k = 0; k < comps; k++) (*out)[k * n + i] = bind.undefined;
    for (long i : beyond) o.beyond |= (*out)[i] != bind.undefined;
  }
  // The first fault in the order the whole tree meets it, whichever block
  // met it.
  const Outcome *first = nullptr;
  for (const Outcome &o : outcome)
    if (o.code != CALC_OK && (!first || o.failed_at < first->failed_at)) first = &o;
  if (first) {
    fault->code = first->code;
    fault->failed_at = first->failed_at;
    return first->code;
  }
  if (m.kind == CALC_CONSTANT) {
    fault->beyond = beyond_float(outcome[0].constant);
    if (fault->beyond) return CALC_FLOATING_POINT;
    out->assign(1, (float)outcome[0].constant);
    return CALC_OK;
  }
  for (const Outcome &o : outcome) fault->beyond |= o.beyond;
  return calc_fault_code(*fault);
}
