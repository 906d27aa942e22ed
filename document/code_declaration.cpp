#include "document/code_declaration.h"

#include <cmath>

#include "analysis/code_validation.h"
#include "document/blocks.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

using namespace section;

ReportBlock Heading(const std::string& text) { return Block(ReportBlock::Kind::Heading, text); }
ReportBlock Paragraph(const std::string& text) { return Block(ReportBlock::Kind::Paragraph, text); }

ReportTable ValidationTable(const std::vector<ValidationRow>& rows) {
  ReportTable table{{"caso", "metodo", "k pubblicato", "k di MORV", "differenza"},
                    {},
                    {true, true, false, false, false}};
  for (const ValidationRow& row : rows) {
    std::string difference = "-", k = "non trovato";
    if (row.k) {
      k = FixedText(*row.k, 3);
      const double percent = 100 * (*row.k - row.published) / row.published;
      // A difference that rounds to nought is written without a sign.
      const std::string shown = FixedText(std::abs(percent), 1);
      difference = (shown == "0.0" ? "" : percent > 0 ? "+" : "-") + shown + "%";
    }
    table.rows.push_back({row.source, std::string(MethodTitle(row.method)),
                          FixedText(row.published, row.publishedDecimals), k, difference});
  }
  return table;
}

// Each case once, with its problem and its file.
std::vector<std::string> CaseLines(const std::vector<ValidationRow>& rows) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (i == 0 || rows[i].file != rows[i - 1].file)
      lines.push_back("- " + rows[i].source + ": " + rows[i].problem + "; docs/validation/" +
                      rows[i].file + ".");
  return lines;
}

}  // namespace

void AddCodeDeclaration(const CodeDeclaration& d, std::vector<ReportBlock>& blocks) {
  blocks.push_back(Block(ReportBlock::Kind::Chapter, d.chapter));
  blocks.push_back(Paragraph(
      "Il capitolo dà, nell'ordine in cui il revisore le cerca, le informazioni sul codice di "
      "calcolo che le Norme Tecniche per le Costruzioni (DM 17/01/2018, §10.2) chiedono alla "
      "relazione."));

  blocks.push_back(Heading("Tipo di analisi"));
  blocks.push_back(Paragraph(
      "Analisi all'equilibrio limite con il metodo delle strisce, in deformazione piana, per "
      "metro di profondità. La massa che scivola sulla superficie è divisa in strisce verticali; "
      "la resistenza al taglio alla base è quella di Mohr-Coulomb, c' + (sigma - u) tan phi' in "
      "tensioni efficaci o cu in tensioni totali, e il coefficiente di sicurezza k, rapporto tra "
      "la resistenza disponibile e quella mobilitata, è lo stesso lungo tutta la superficie. "
      "L'azione sismica, dove c'è, è pseudo-statica: forze kh W e kv W nel baricentro di ogni "
      "striscia."));
  if (d.dialogueMethod)
    blocks.push_back(Paragraph(
        "I risultati vengono dal metodo di Fellenius del dialogo del 1988: strisce di uguale "
        "larghezza sulla corda del cerchio, forze tra le strisce trascurate, coefficiente "
        "sismico C applicato alle sole forze di scorrimento, aritmetica del dialogo."));
  for (const Method method : d.methods)
    blocks.push_back(Paragraph("- " + std::string(EntryOf(method).hypotheses)));

  blocks.push_back(Heading("Codice di calcolo e versione"));
  blocks.push_back(Paragraph(
      "MORV, versione " + d.version +
      ", comando morv report; la stessa versione è scritta al piede di ogni pagina. Lo stesso "
      "caso, con la data del progetto o SOURCE_DATE_EPOCH, dà lo stesso file byte per byte."));

  blocks.push_back(Heading("Origine e caratteristiche del codice"));
  blocks.push_back(Paragraph(
      "MORV è scritto in C++20; ogni metodo è una funzione delle sole strisce, scritta una "
      "volta nella forma dei testi di geotecnica e usata da ogni comando (check, search, "
      "report), così che un k è lo stesso calcolo ovunque compaia. Le iterazioni si fermano "
      "quando k varia meno di 1e-6 e dicono come si sono concluse; un metodo che non converge "
      "non dà k, e la relazione lo dice. Il codice è provato a ogni compilazione contro valori "
      "pubblicati e contro ciò che non deve cambiare k (unità di misura, traslazione, "
      "specchiatura della sezione, numero di strisce)."));

  blocks.push_back(Heading("Presentazione dei risultati e loro elaborazione"));
  blocks.push_back(Paragraph(
      "Ogni testo, tabella e figura di questa relazione è scritto dal programma nella stessa "
      "esecuzione, senza passaggi a mano: il modello con i valori caratteristici e di progetto, "
      "il metodo e la ricerca con i suoi limiti, la superficie critica con k di ogni metodo, le "
      "iterazioni e gli avvisi, la verifica per combinazione, le strisce con le forze del "
      "metodo della verifica. I valori sono arrotondati solo nella stampa (k a tre decimali); "
      "le figure sono in scala, con le quote e le distanze in metri."));

  blocks.push_back(Heading("Validazione"));
  blocks.push_back(Paragraph(
      "I casi pubblicati che seguono sono calcolati di nuovo da questa versione del programma "
      "ogni volta che la relazione viene scritta, dai file d'ingresso forniti con il programma "
      "nella cartella docs/validation/, che il revisore può eseguire con morv check o morv "
      "search."));
  const std::vector<ValidationRow> rows = RunValidation(d.threads);
  for (const std::string& line : CaseLines(rows)) blocks.push_back(Paragraph(line));
  blocks.push_back(Paragraph("Il k pubblicato e quello di MORV con lo stesso metodo:"));
  blocks.push_back(TableBlock(ValidationTable(rows)));
  blocks.push_back(Paragraph(
      "La differenza è (k di MORV - k pubblicato) / k pubblicato. Nel caso ACADS 1(a) il k di "
      "MORV è quello del cerchio critico che la sua ricerca trova; il valore pubblicato è quello "
      "del revisore dello studio ACADS, rispetto al quale i programmi esaminati davano valori "
      "poco più bassi."));
  blocks.push_back(Paragraph("Riferimenti:"));
  for (const std::string& reference : ValidationReferences())
    blocks.push_back(Paragraph("- " + reference));

  blocks.push_back(Heading("Giudizio motivato di accettabilità dei risultati"));
  blocks.push_back(Paragraph(
      "Il giudizio sull'accettabilità dei risultati spetta al progettista, che lo motiva con il "
      "confronto con calcoli semplificati, con l'esperienza su casi simili e con le "
      "osservazioni del sito. MORV non lo scrive: il paragrafo che segue è da completare a cura "
      "del progettista prima della firma."));
  blocks.push_back(Paragraph("Giudizio del progettista: [da completare]"));
}

}  // namespace morv
