# Prints one query text of a report definition: the lines of the string list named by the variable
# text ("SQL.Strings" for the default text, "SQL_IB.Strings" for the InterBase one), each quoted
# line unquoted. Fails on a line it cannot read, and when the definition has no such list.
BEGIN { inside = 0; found = 0 }
!inside && $1 == text && $2 == "=" && $3 == "(" { inside = 1; found = 1; next }
inside {
  line = $0
  sub(/^[ \t]+/, "", line)
  last = sub(/\)[ \t]*$/, "", line)
  if (line !~ /^'.*'$/) {
    printf "report-query: cannot read line %d of %s: %s\n", FNR, FILENAME, $0 > "/dev/stderr"
    exit 2
  }
  line = substr(line, 2, length(line) - 2)
  gsub(/''/, "'", line)
  print line
  if (last) inside = 0
}
END {
  if (!found) {
    printf "report-query: no %s in %s\n", text, FILENAME > "/dev/stderr"
    exit 2
  }
}
