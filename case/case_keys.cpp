#include "case/section_case.h"

#include <iterator>

namespace morv {

extern const char* const kSectionCaseKeysText;
extern const char* const kVerificationKeysText;

namespace {

// The methods' titles as a sentence lists them: "A, B e C".
std::string MethodTitles() {
  std::string titles;
  for (std::size_t i = 0; i < std::size(section::kMethods); ++i) {
    if (i > 0) titles += i + 1 == std::size(section::kMethods) ? " e " : ", ";
    titles += std::string(section::kMethods[i].title);
  }
  return titles;
}

std::string DefaultMethodKeys() {
  std::string keys;
  for (const section::Method method : section::DefaultMethods())
    keys += (keys.empty() ? "\"" : ", \"") + std::string(section::MethodKey(method)) + "\"";
  return keys;
}

}  // namespace

std::string FilledHelp(const std::string& text) {
  const std::pair<std::string, std::string> fields[] = {
      {"@TITLES@", MethodTitles()},
      {"@METHODS@", section::MethodKeyList()},
      {"@DEFAULT_METHODS@", DefaultMethodKeys()},
      {"@STANDARDS@", design::StandardKeyList()},
  };
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    bool filled = false;
    for (const auto& [field, value] : fields)
      for (std::size_t at; (at = line.find(field)) != std::string::npos; filled = true)
        line.replace(at, field.size(), value);
    if (!filled || line.size() <= 80) {
      out += line + "\n";
      continue;
    }
    // A filled line too long for the terminal runs on under its own text, as the help's
    // columns do.
    const std::size_t indent =
        line.find_first_not_of(' ', line.find("  ", line.find_first_not_of(' ')));
    const std::size_t column = indent == std::string::npos || indent > 40 ? 0 : indent;
    std::string piece;
    std::size_t from = 0;
    while (line.size() - from > 80 - (from == 0 ? 0 : column)) {
      const std::size_t room = 80 - (from == 0 ? 0 : column);
      std::size_t cut = line.rfind(' ', from + room);
      if (cut == std::string::npos || cut <= from) break;
      out += (from == 0 ? "" : std::string(column, ' ')) + line.substr(from, cut - from) + "\n";
      from = cut + 1;
    }
    out += (from == 0 ? "" : std::string(column, ' ')) + line.substr(from) + "\n";
  }
  return out;
}

std::string SectionCaseKeys() { return FilledHelp(kSectionCaseKeysText); }
std::string VerificationKeys() { return FilledHelp(kVerificationKeysText); }

const char* const kSectionCaseKeysText =
    "Uso: morv check CASO.toml [--json] [--out DIR]\n"
    "\n"
    "Verifica le superfici date di una sezione a strati con i metodi @TITLES@, con "
    "quante strisce si vuole. Lunghezze in m, angoli in gradi, forze per metro di "
    "profondita'.\n"
    "\n"
    "  --json       i risultati in JSON su standard output, strisce comprese\n"
    "  --out DIR    DIR/section.svg e section.png (la sezione in scala con le\n"
    "               superfici) e DIR/slices-N.csv per la superficie N\n"
    "\n"
    "Chiavi del caso (quelle in cima vanno prima della prima tabella):\n"
    "  description = \"...\"          descrizione della sezione\n"
    "  units = \"kN\" | \"N\"           obbligatoria: kN (kN/m3, kPa) o N (N/m3, N/m2)\n"
    "  ground = [[x, z], ...]       il profilo del terreno, x crescenti; il pendio puo'\n"
    "                               scendere verso destra o verso sinistra\n"
    "  base = z                     quota minima: nessuna superficie scende sotto\n"
    "  gamma_w = 9.81               peso dell'acqua (9.81 kN/m3 o 9810 N/m3 se manca)\n"
    "  water = [[x, z], ...]        linea piezometrica: u = gamma_w (z_linea - z); sopra\n"
    "                               il terreno e' acqua libera che preme sul pendio\n"
    "  ru = 0.25                    al posto di water: u = ru x tensione verticale\n"
    "  [seismic] kh, kv             pseudo-statico: kh W orizzontale nel verso dello\n"
    "                               scivolamento, kv W verticale (positivo verso il basso)\n"
    "            loads = false      se i carichi [[load]] prendono anche kh e kv\n"
    "  [analysis] methods = [...]   @METHODS@; se manca, @DEFAULT_METHODS@\n"
    "             fx = \"half-sine\"  f(x) di Morgenstern-Price: \"half-sine\", \"constant\",\n"
    "                               \"clipped-sine\", \"trapezoid\"\n"
    "             fx_ends = [a, b]  f(x) all'estremo superiore e al piede, da 0 a 1 escluso\n"
    "                               (0.5, 0.5 per clipped-sine; 0, 0 per trapezoid)\n"
    "             fx_plateau = [t1, t2]  trapezoid: f(x) = 1 fra le frazioni t1 e t2 della\n"
    "                               massa dall'estremo superiore (0.25, 0.75 se manca)\n"
    "             slices = 50       strisce; i bordi cadono anche su ogni vertice e\n"
    "                               incrocio di terreno, strati, falda, carichi e superficie\n"
    "             required = 1.3    il coefficiente che il giudizio richiede\n"
    "  [[soil]] name, gamma,        un terreno: peso sopra la falda, gamma_sat sotto\n"
    "           gamma_sat, c, phi   (gamma se manca), coesione e angolo d'attrito efficaci\n"
    "           cu                  al posto di c e phi: resistenza non drenata (phi = 0)\n"
    "           cu_gradient = 1.5   crescita di cu per metro di profondita' sotto cu_datum\n"
    "           cu_datum = z        (o sotto il tetto di ogni strato del terreno)\n"
    "           cu_table = [[z, cu], ...]  al posto di cu: valori per quota, z crescenti\n"
    "           c_gradient, c_datum, c_table   lo stesso per c'\n"
    "  [[layer]] soil, top          gli strati dall'alto; top e' una poligonale (il\n"
    "                               terreno per il primo strato se manca); un punto\n"
    "                               appartiene all'ultimo strato il cui tetto gli sta sopra\n"
    "  [[load]] x = [x1, x2],       pressione verticale sul terreno, lineare da q1 a q2\n"
    "           q = [q1, q2]\n"
    "           qh = 0              pressione orizzontale sulla striscia, verso x crescenti\n"
    "           kind = \"G1\"|\"G2\"|\"Q\" e favourable = false   per la verifica di progetto\n"
    "  [[line_load]] x, force = [H, V]   forza per metro nel punto del terreno sopra x: H\n"
    "                               verso x crescenti, V verso il basso; kind, favourable\n"
    "  [tension_crack] depth, x = [x1, x2], water   fessura di trazione verticale\n"
    "                               all'estremo superiore di ogni superficie che incontra\n"
    "                               il terreno in [x1, x2] (il ciglio se manca): la\n"
    "                               superficie finisce alla sua base, la faccia non resiste;\n"
    "                               depth se manca: z0 = 2 c / (gamma sqrt(Ka)) del terreno\n"
    "                               al ciglio; water da 0 (asciutta) a 1 (piena), spinta\n"
    "                               gamma_w z^2 / 2 a un terzo dell'altezza\n"
    "  [[surface]] centre = [x, z], radius = r      un cerchio, oppure\n"
    "  [[surface]] points = [[x, z], ...]           una poligonale da terreno a terreno\n"
    "                               (un vertice proprio sul terreno e' un incontro)\n"
    "\n"
    "Il pendio del dialogo al posto della sezione: C, L, H, Yt, f, c (come in\n"
    "morv search) e [[circle]] b1, b2, R, n; per ogni cerchio il k del dialogo e i\n"
    "metodi con 6, 12, 25, 50, 100 e 200 strisce.\n"
    "\n"
    "Nella tabella \"Strisce\" e' il numero chiesto e, tra parentesi, quello usato.\n"
    "I metodi dell'equilibrio completo non danno k (null) se l'equilibrio si regge\n"
    "solo su una striscia con m_alpha sotto 0.1; m_alpha sotto 0.2 e' un avviso.\n"
    "\n"
    "Codici di uscita: 0 eseguito (qualunque sia il giudizio), 64 riga di comando\n"
    "errata, 65 caso errato (file:riga:colonna e il motivo), 69 modulo dei disegni\n"
    "non disponibile (i file di testo sono scritti), 73 file di uscita non scrivibile.\n";

const char* const kVerificationKeysText =
    "Verifica di progetto, [verification] (facoltativa, in ogni tipo di caso):\n"
    "  standard = \"NTC2018\"   @STANDARDS@ (\"none\": k caratteristico contro required; "
    "l'Eurocodice con i valori raccomandati dell'Annesso A, nessun annesso nazionale); "
    "DA2 non ancora trattato\n"
    "  work = \"fronte di scavo\"  obbligatoria con NTC2018: \"fronte di scavo\", \"rilevato\",\n"
    "                         \"opera di sostegno\" (stabilita' globale): A2+M2+R2,\n"
    "                         tan phi' e c' / 1.25, cu / 1.4, G2 x 1.3 (favorevoli 0.8),\n"
    "                         Q x 1.3 (favorevoli 0), gamma_R 1.1 (Tab. 6.2.I, 6.2.II,\n"
    "                         6.8.I); \"pendio naturale\": valori caratteristici e margin\n"
    "  margin = 1.3           solo e obbligatorio per un pendio naturale (NTC 6.3.4)\n"
    "  method = \"bishop\"      il metodo della verifica in morv check (Bishop se manca);\n"
    "                         morv search verifica con il metodo che ordina le superfici\n"
    "  [verification.seismic] pseudo-statica NTC 2018: E + G1 + G2 + psi2 Q (2.5.3),\n"
    "                         valori caratteristici, kh = beta_s amax / g, kv = +/- kh/2\n"
    "                         (entrambi verificati), gamma_R 1.2; la combinazione statica\n"
    "                         non ha forza sismica: [seismic] o C del caso valgono solo\n"
    "                         per la verifica con il k richiesto\n"
    "    ag = 0.15            accelerazione di riferimento, in g (al massimo 1)\n"
    "    S = 1.2              Ss * St, oppure, per ricavarlo passo per passo:\n"
    "    F0 = 2.4             amplificazione massima dello spettro (NTC 2018, 3.2)\n"
    "    Tc_star = 0.3        periodo Tc*, in s\n"
    "    soil_category = \"B\"  categoria di sottosuolo, \"A\" a \"E\" (Ss, Cc: Tab. 3.2.IV)\n"
    "    topography = \"T1\"    categoria topografica, \"T1\" a \"T4\" (St in cresta:\n"
    "                         Tab. 3.2.V)\n"
    "    St = 1.1             facoltativo: St proprio al posto di quello in cresta\n"
    "    beta_s = 0.38        se manca: 0.38 allo SLV, 0.47 allo SLD (7.11.4); per un\n"
    "                         pendio naturale dalla tabella di 7.11.3.5.2 (ag <= 0.4 g)\n"
    "    limit_state = \"SLV\"  \"SLV\" o \"SLD\"\n"
    "    load_inertia = true  kh e kv anche sulle masse dei carichi (eq. [2.5.7])\n"
    "    VN = 50, CU = 1.0    facoltativi: VR = VN CU e TR, per la relazione\n"
    "  [[load]] kind = \"G1\" | \"G2\" | \"Q\" (G1 se manca), favourable = false;\n"
    "           per Q con il caso sismico: psi2 = 0.3 o category = \"A\" .. \"H\", \"vento\",\n"
    "           \"neve\", \"neve-oltre-1000\", \"temperatura\" (Tab. 2.5.I),\n"
    "           \"traffico-ponti\" (Tab. 5.1.VI)\n"
    "Il pendio del dialogo: f'd = atan(tan f' / 1.25), cd = c / 1.25 e, nel caso\n"
    "sismico, C = kh senza kv (il metodo del 1988 non ha forza verticale: kv rifiutato);\n"
    "con --out critical-answers.txt (e critical-answers-sismica.txt) porta i valori di\n"
    "progetto, e il rapporto del 1988 li giudica contro il suo 1.3, non contro gamma_R.\n";

}  // namespace morv
