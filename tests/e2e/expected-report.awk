# The text that the third report prints for rows of its query, line by line with single blanks,
# as pdftotext reads it: the title band with the filters it received, then for each customer and
# consumer type their rows and totals, and the report's totals. Page headers and footers are left
# out. Each input row holds the query's columns joined by "|": CDCLIENTE, NMFANTCLIE, CDTIPOCONS,
# NMTIPOCONS, CDSERVFILI, NMSERVICO, QTITENS, QTITEM, VRTOTITEM and the branch's NMFILIAL, which
# the title prints beside the branch's code. The filters come in variables.
BEGIN { FS = "|" }

# A number as the report prints it: "1.234,56".
function br(value, decimals,   text, whole, fraction, sign, out) {
  text = sprintf("%." decimals "f", value)
  sign = ""
  if (substr(text, 1, 1) == "-") { sign = "-"; text = substr(text, 2) }
  whole = text
  fraction = ""
  if (decimals > 0) {
    whole = substr(text, 1, length(text) - decimals - 1)
    fraction = "," substr(text, length(text) - decimals + 1)
  }
  out = ""
  while (length(whole) > 3) {
    out = "." substr(whole, length(whole) - 2) out
    whole = substr(whole, 1, length(whole) - 3)
  }
  return sign whole out fraction
}

# The count's caption agrees with its number: one (singular) or many (plural).
function totals(label, code, count, one, many, k) {
  print label (code == "" ? "" : " " code) " " br(count, 0) " " (count == 1 ? one : many) " " \
    br(items[k], 0) " " br(quantity[k], 3) " " br(value[k], 2)
}

function add(k) {
  rows[k]++
  items[k] += $7
  quantity[k] += $8
  value[k] += $9
}

function close_type() { if (type != "") totals("Total do tipo", type, rows["t"], "serviço", "serviços", "t") }
function close_customer() {
  if (customer != "") totals("Total do cliente", customer, rows["c"], "serviço", "serviços", "c")
}
function reset(k) { rows[k] = 0; items[k] = 0; quantity[k] = 0; value[k] = 0 }

NR == 1 {
  print title
  print "Filial: " branch " " $10 " Período: " start " a " end
  print "Lojas: " stores
  print "Caixas: " registers
  print "Clientes: " customers
  print "Serviços: " services
  print "Tipos de consumidor: " types
}

{
  if ($1 != customer) {
    close_type()
    close_customer()
    customer = $1
    type = ""
    reset("c")
    print "Cliente " $1 " " $2
  }
  if ($3 != type) {
    close_type()
    type = $3
    reset("t")
    print "Tipo de consumidor " $3 " " $4
  }
  print $5 " " $6 " " br($7, 0) " " br($8, 3) " " br($9, 2)
  add("t")
  add("c")
  add("g")
}

END {
  close_type()
  close_customer()
  if (NR > 0) totals("Total geral", "", rows["g"], "linha", "linhas", "g")
}
