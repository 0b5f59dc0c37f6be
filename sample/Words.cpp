/*
 * Holds the vocabulary as constant lists, one per function, with no other logic. Each function
 * builds its list on the first call and returns the same object on later calls, so callers share
 * it by reference without copying. The lists are independent of each other, and the same text may
 * stand in two of them, as "Bela Vista" does among store places and business marks. Position and
 * length matter to a caller that picks by index: adding, removing or moving an entry changes what
 * such a pick returns.
 */
#include "Words.h"

namespace sample {

const QStringList& CityNames() {
  // A function-local static is initialized once, even when several threads make the first call
  // together. The reference stays valid until static objects are destroyed at program exit, so
  // destructors of other static objects must not depend on it.
  static const QStringList kWords = {
      QStringLiteral("São Paulo"),      QStringLiteral("Rio de Janeiro"),
      QStringLiteral("Belo Horizonte"), QStringLiteral("Curitiba"),
      QStringLiteral("Porto Alegre"),   QStringLiteral("Salvador"),
      QStringLiteral("Recife"),         QStringLiteral("Fortaleza"),
      QStringLiteral("Goiânia"),        QStringLiteral("Campinas"),
      QStringLiteral("Florianópolis"),  QStringLiteral("Manaus"),
      QStringLiteral("Belém"),          QStringLiteral("Vitória"),
      QStringLiteral("Natal"),          QStringLiteral("João Pessoa"),
      QStringLiteral("Maceió"),         QStringLiteral("Cuiabá"),
      QStringLiteral("Londrina"),       QStringLiteral("Ribeirão Preto"),
      QStringLiteral("Uberlândia"),     QStringLiteral("São Luís"),
      QStringLiteral("Teresina"),       QStringLiteral("Joinville"),
  };
  return kWords;
}

// No entry here is also a city name above. The longest, "Distrito Industrial", has 19 characters,
// and the longest cities have 14, so a city and a place joined by a space need at most 34.
const QStringList& StorePlaces() {
  static const QStringList kWords = {
      QStringLiteral("Centro"),         QStringLiteral("Shopping Center"),
      QStringLiteral("Aeroporto"),      QStringLiteral("Rodoviária"),
      QStringLiteral("Zona Norte"),     QStringLiteral("Zona Sul"),
      QStringLiteral("Zona Leste"),     QStringLiteral("Zona Oeste"),
      QStringLiteral("Avenida Brasil"), QStringLiteral("Mercado Municipal"),
      QStringLiteral("Vila Nova"),      QStringLiteral("Jardim América"),
      QStringLiteral("Bela Vista"),     QStringLiteral("Boa Viagem"),
      QStringLiteral("Praça da Sé"),    QStringLiteral("Distrito Industrial"),
      QStringLiteral("Santa Cecília"),  QStringLiteral("Campo Grande"),
  };
  return kWords;
}

// Accented letters must stay single precomposed characters: the tests require every non-ASCII
// character in a service name to be a letter, and a separate combining accent is not one. A
// typographic dash or a question mark would fail there too. The longest entries have 19
// characters.
const QStringList& ServiceNames() {
  static const QStringList kWords = {
      QStringLiteral("Lavagem"),
      QStringLiteral("Manutenção"),
      QStringLiteral("Instalação"),
      QStringLiteral("Reparo"),
      QStringLiteral("Limpeza"),
      QStringLiteral("Vistoria"),
      QStringLiteral("Consultoria técnica"),
      QStringLiteral("Entrega"),
      QStringLiteral("Montagem"),
      QStringLiteral("Pintura"),
      QStringLiteral("Troca de óleo"),
      QStringLiteral("Alinhamento"),
      QStringLiteral("Balanceamento"),
      QStringLiteral("Revisão"),
      QStringLiteral("Higienização"),
      QStringLiteral("Dedetização"),
      QStringLiteral("Desentupimento"),
      QStringLiteral("Religação"),
      QStringLiteral("Aferição de medidor"),
      QStringLiteral("Ligação nova"),
      QStringLiteral("Desligamento"),
      QStringLiteral("Leitura de consumo"),
      QStringLiteral("Análise de água"),
      QStringLiteral("Calibração"),
      QStringLiteral("Impermeabilização"),
  };
  return kWords;
}

// There are eight entries, exactly as many as the consumer types the tests expect in the Demo
// size, so none is spare. The accent rule for service names holds here as well.
const QStringList& ConsumerTypeNames() {
  static const QStringList kWords = {
      QStringLiteral("Residencial"),        QStringLiteral("Comercial"),
      QStringLiteral("Industrial"),         QStringLiteral("Rural"),
      QStringLiteral("Poder Público"),      QStringLiteral("Serviço Público"),
      QStringLiteral("Iluminação Pública"), QStringLiteral("Consumo Próprio"),
  };
  return kWords;
}

// These say where something is consumed rather than what kind of consumer it is, so they add to a
// type name and do not replace it.
const QStringList& ConsumerTypeQualifiers() {
  static const QStringList kWords = {
      QStringLiteral("Matriz"),   QStringLiteral("Sede"),        QStringLiteral("Unidade 2"),
      QStringLiteral("Depósito"), QStringLiteral("Galpão"),      QStringLiteral("Sítio"),
      QStringLiteral("Casa"),     QStringLiteral("Apartamento"), QStringLiteral("Escritório"),
      QStringLiteral("Obra"),
  };
  return kWords;
}

// Each entry is a single word. With the 34 surnames, the 32 entries give 32 * 34 = 1088 different
// pairs; a larger set of people needs repeats or more name parts.
const QStringList& FirstNames() {
  static const QStringList kWords = {
      QStringLiteral("Maria"),     QStringLiteral("José"),      QStringLiteral("Ana"),
      QStringLiteral("João"),      QStringLiteral("Antônio"),   QStringLiteral("Francisca"),
      QStringLiteral("Carlos"),    QStringLiteral("Paulo"),     QStringLiteral("Adriana"),
      QStringLiteral("Lucas"),     QStringLiteral("Juliana"),   QStringLiteral("Marcos"),
      QStringLiteral("Fernanda"),  QStringLiteral("Pedro"),     QStringLiteral("Patrícia"),
      QStringLiteral("Luiz"),      QStringLiteral("Aline"),     QStringLiteral("Rafael"),
      QStringLiteral("Camila"),    QStringLiteral("Gabriel"),   QStringLiteral("Beatriz"),
      QStringLiteral("Rodrigo"),   QStringLiteral("Letícia"),   QStringLiteral("Thiago"),
      QStringLiteral("Vanessa"),   QStringLiteral("Eduardo"),   QStringLiteral("Luciana"),
      QStringLiteral("Felipe"),    QStringLiteral("Mariana"),   QStringLiteral("Bruno"),
      QStringLiteral("Sebastião"), QStringLiteral("Conceição"),
  };
  return kWords;
}

// The longest surname has 10 characters and the longest first name 9, so a pair joined by a space
// takes at most 20.
const QStringList& Surnames() {
  static const QStringList kWords = {
      QStringLiteral("Silva"),   QStringLiteral("Santos"),     QStringLiteral("Oliveira"),
      QStringLiteral("Souza"),   QStringLiteral("Rodrigues"),  QStringLiteral("Ferreira"),
      QStringLiteral("Alves"),   QStringLiteral("Pereira"),    QStringLiteral("Lima"),
      QStringLiteral("Gomes"),   QStringLiteral("Costa"),      QStringLiteral("Ribeiro"),
      QStringLiteral("Martins"), QStringLiteral("Carvalho"),   QStringLiteral("Almeida"),
      QStringLiteral("Lopes"),   QStringLiteral("Soares"),     QStringLiteral("Fernandes"),
      QStringLiteral("Vieira"),  QStringLiteral("Barbosa"),    QStringLiteral("Rocha"),
      QStringLiteral("Dias"),    QStringLiteral("Nascimento"), QStringLiteral("Andrade"),
      QStringLiteral("Moreira"), QStringLiteral("Nunes"),      QStringLiteral("Marques"),
      QStringLiteral("Machado"), QStringLiteral("Mendes"),     QStringLiteral("Freitas"),
      QStringLiteral("Araújo"),  QStringLiteral("Gonçalves"),  QStringLiteral("Magalhães"),
      QStringLiteral("Brandão"),
  };
  return kWords;
}

// The 25 kinds and 20 marks give 500 different pairs. The longest pair, "Materiais de Construção
// Nova Esperança", takes 23 + 1 + 14 = 38 characters, which matters for the width of a column that
// holds it.
const QStringList& BusinessKinds() {
  static const QStringList kWords = {
      QStringLiteral("Padaria"),
      QStringLiteral("Mercado"),
      QStringLiteral("Farmácia"),
      QStringLiteral("Auto Peças"),
      QStringLiteral("Restaurante"),
      QStringLiteral("Oficina"),
      QStringLiteral("Lanchonete"),
      QStringLiteral("Papelaria"),
      QStringLiteral("Construtora"),
      QStringLiteral("Distribuidora"),
      QStringLiteral("Transportadora"),
      QStringLiteral("Clínica"),
      QStringLiteral("Colégio"),
      QStringLiteral("Hotel"),
      QStringLiteral("Academia"),
      QStringLiteral("Pet Shop"),
      QStringLiteral("Supermercado"),
      QStringLiteral("Açougue"),
      QStringLiteral("Materiais de Construção"),
      QStringLiteral("Posto"),
      QStringLiteral("Sorveteria"),
      QStringLiteral("Lavanderia"),
      QStringLiteral("Floricultura"),
      QStringLiteral("Ótica"),
      QStringLiteral("Pousada"),
  };
  return kWords;
}

// Marks are written to follow a kind: "do Povo" starts in lower case and makes sense only in a
// name such as "Padaria do Povo".
const QStringList& BusinessMarks() {
  static const QStringList kWords = {
      QStringLiteral("São Jorge"),
      QStringLiteral("Bom Jesus"),
      QStringLiteral("Nova Esperança"),
      QStringLiteral("Boa Vista"),
      QStringLiteral("Central"),
      QStringLiteral("do Povo"),
      QStringLiteral("Santa Luzia"),
      QStringLiteral("Estrela"),
      QStringLiteral("Primavera"),
      QStringLiteral("Progresso"),
      QStringLiteral("Ipê"),
      QStringLiteral("Aurora"),
      QStringLiteral("Sol Nascente"),
      QStringLiteral("Três Irmãos"),
      QStringLiteral("Bela Vista"),
      QStringLiteral("Santo Antônio"),
      QStringLiteral("Paraíso"),
      QStringLiteral("Horizonte"),
      QStringLiteral("Pioneira"),
      QStringLiteral("União"),
  };
  return kWords;
}

}  // namespace sample
