object a: TA
  Small = 0.00001
  Large = 100000000000000000000.0
  Signed = -1.5E+3
  Exponent = 1e-05
  Whole = -9223372036854775808
  Code = #255'x'#0
  Data = {00FF7f}
end
