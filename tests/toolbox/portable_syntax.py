#!/usr/bin/env python3
"""Refuses Octave-only syntax in .m files that MATLAB users run.

usage: portable_syntax.py FILE...
       portable_syntax.py --self-test

Strings and comments are set aside first (a quote after a name, a closing
bracket, a dot or another quote transposes), then the code is searched for
what MATLAB does not read: # comments, double-quoted strings, !, !=, ++, --,
+=, -=, *=, /=, ^=, **, end keywords such as endfunction and endif,
unwind_protect, do ... until, indexing of a call's result such as f(x)(2),
and Octave-only functions such as printf. Prints every finding with its
file and line and exits with status 1 when there is one. --self-test runs
the checker over a table of lines it must refuse and lines it must pass.
"""

import re
import sys

OCTAVE_ONLY = [
    (re.compile(r"!=|!(?!=)"), "! (MATLAB writes ~)"),
    (re.compile(r"\+\+|--"), "++ or --"),
    (re.compile(r"[-+*/^|&]="), "an assignment operator such as +="),
    (re.compile(r"\*\*"), "** (MATLAB writes ^)"),
    (re.compile(r"\b(endfunction|endif|endfor|endwhile|endswitch|end_try_catch|end_unwind_protect|"
                r"unwind_protect|unwind_protect_cleanup|until|endparfor)\b"), "an Octave keyword"),
    (re.compile(r"\b(printf|puts|fputs|fdisp|columns|rows|argv|print_usage|ifelse|merge|"
                r"nthargout|isargout|inputname)\s*\("), "an Octave-only function"),
    (re.compile(r"[)\]]\s*[({]"), "indexing of a result, such as f(x)(2)"),
]


def split_code(line):
    """The line's code with strings blanked, and its comment or None."""
    code = []
    i = 0
    while i < len(line):
        c = line[i]
        if c == "%" or line.startswith("...", i):
            return "".join(code), line[i:]
        if c == "#":
            return "".join(code), "#"
        if c == '"':
            return "".join(code), '"'
        if c == "'":
            before = "".join(code).rstrip()
            transpose = line[i - 1:i] not in (" ", "\t", "") and before and (
                before[-1].isalnum() or before[-1] in "_)]}.'")
            if transpose:
                code.append(c)
                i += 1
                continue
            end = i + 1
            while end < len(line):
                if line[end] == "'" and line[end + 1:end + 2] == "'":
                    end += 2
                elif line[end] == "'":
                    break
                else:
                    end += 1
            code.append("'" + " " * (end - i - 1) + "'")
            i = end + 1
            continue
        code.append(c)
        i += 1
    return "".join(code), None


def check(path):
    with open(path, encoding="utf-8") as source:
        return check_lines(path, source.read().split("\n"))


def check_lines(path, lines):
    findings = []
    for number, line in enumerate(lines, 1):
        code, comment = split_code(line)
        where = "%s:%d" % (path, number)
        if comment == "#":
            findings.append("%s: a # comment (MATLAB writes %%)" % where)
        elif comment == '"':
            findings.append("%s: a double-quoted string (MATLAB writes '...')" % where)
        elif comment is not None and re.match(r"%[{}]\s*$", comment.strip()) and code.strip():
            findings.append("%s: a block comment marker after code" % where)
        for pattern, what in OCTAVE_ONLY:
            if pattern.search(code):
                findings.append("%s: %s: %s" % (where, what, line.strip()))
        if re.match(r"\s*do\s*$", code):
            findings.append("%s: do ... until: %s" % (where, line.strip()))
    return findings


REFUSED = [
    "x = 1; # note", "s = \"text\";", "if a != b, end", "if !done, end", "i++;", "k--;", "x += 1;",
    "x -= 2;", "y *= 3;", "y = 2 ** 3;", "endfunction", "endif", "endfor", "end_try_catch",
    "unwind_protect", "do", "until x > 3", "printf('%d', 1);", "n = rows(P);", "a = size(P)(1);",
    "b = [1 2](2);", "c = f(x){1};", "x = 1; %{",
]
PASSED = [
    "x = 1;  % a comment: x += 1, a != b, #, \"quoted\", printf(1)", "s = 'it''s # not !';",
    "y = x';", "z = x'' + a.';", "if a ~= b && ~done, end", "c = {1, 'a'}; d = c{1}(1);",
    "e = [a' b'];", "f = x(1) - -1;", "fprintf('%d\\n', 1);", "g = a ... += in a continuation",
    "h = numel(rows_of);", "if x <= 1 || x >= 2 || x == 3, end", "%{", "%}",
]


def self_test():
    failures = []
    for line in REFUSED:
        if not check_lines("refused", [line]):
            failures.append("not refused: " + line)
    for line in PASSED:
        findings = check_lines("passed", [line])
        if findings:
            failures.append("refused: " + line + " (" + "; ".join(findings) + ")")
    for failure in failures:
        print(failure)
    print("self-test: %d lines, %d failures" % (len(REFUSED) + len(PASSED), len(failures)))
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    findings = []
    for path in sys.argv[1:]:
        findings += check(path)
    for finding in findings:
        print(finding)
    print("%d files checked, %d findings" % (len(sys.argv) - 1, len(findings)))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
