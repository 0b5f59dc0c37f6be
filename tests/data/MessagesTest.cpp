// The screen's message table as its definition fills it: every key that the screen asks for finds
// its line, letters compared without regard to case.
#include "ScreenFixture.h"
#include "qsl/Messages.h"

namespace {
class MessageTable : public ScreenFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartHost());
    Window().OpenPackage(kPackage);
    Settle();
    messages_ = Screen<TMessages>("msgPadrao");
    ASSERT_NE(messages_, nullptr);
  }
  TMessages* messages_ = nullptr;
};

TEST_F(MessageTable, HoldsTheScreensOwnLinesInPlaceOfTheBaseScreens) {
  const std::vector<AnsiString>& lines = messages_->Messages();
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(Utf8(lines.front()).rfind("Arq_Rel_Err|", 0), 0u);
  EXPECT_EQ(Utf8(lines.back()), "TipoCons_inf|Tipo de consumidor deve ser informado.");
}

TEST_F(MessageTable, EveryKeyTheScreenAsksForFindsItsText) {
  const std::pair<const char*, const char*> keys[] = {
      {"Filial_Inf", "Filial deve ser informada."},
      {"FILIAL_NCAD", "Filial n\xC3\xA3o cadastrada."},
      {"DataIni_Dv_Inf", "Data inicial deve ser informada."},
      {"DataFim_Dv_Inf", "Data final deve ser informada."},
      {"Data_Inv", " n\xC3\xA3o \xC3\xA9 uma data v\xC3\xA1lida."},
      {"DTINI>DTFIM",
       "Data inicial do per\xC3\xADodo deve ser menor que a data final do per\xC3\xADodo."},
      {"Loja_inf", "Loja deve ser informada."},
      {"Caixa_inf", "Caixa deve ser informado."},
      {"Cliente_inf", "Cliente deve ser informado."},
      {"Servico_inf", "Servi\xC3\xA7o deve ser informado."},
      {"TipoCons_inf", "Tipo de consumidor deve ser informado."},
      {"Loja_vazia", "N\xC3\xA3o h\xC3\xA1 loja cadastrada."},
      {"TituloRepetido", "J\xC3\xA1 h\xC3\xA1 um relat\xC3\xB3rio com o t\xC3\xADtulo '%s'."},
      {"CAIXA", "Caixa"},
      {"Cliente", "Cliente"},
      // Asked in another letter case than the table's lines "LOJA", "SERVICO", "TIPOCONS".
      {"Loja", "Loja"},
      {"Servico", "Servi\xC3\xA7o"},
      {"TipoCons", "Tipo Consumidor"},
      {"tipocons", "Tipo Consumidor"},
      // The base screen's own lines, which the screen's table keeps.
      {"Arq_Rel_Err",
       "O arquivo contendo a defini\xC3\xA7\xC3\xA3o do relat\xC3\xB3rio de c\xC3\xB3"
       "digo '%s' "
       "n\xC3\xA3o foi encontrado no diret\xC3\xB3rio '%s'."},
      // A key without a line.
      {"TIP_N_CAD", ""},
      {"Loj", ""},
  };
  for (const auto& [key, text] : keys) EXPECT_EQ(Utf8(messages_->Msg(key)), text) << key;
}

TEST_F(MessageTable, TextsAreEightBitOneByteACharacter) {
  const AnsiString text = messages_->Msg("SERVICO");
  ASSERT_EQ(text.Length(), 7);
  EXPECT_EQ(static_cast<unsigned char>(text[6]), 0xE7u);  // ç in Windows-1252
}
}  // namespace
