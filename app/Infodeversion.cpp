// InfoDeVersion: the lookup by translation list and key over the version functions.
#include "app/Infodeversion.h"

#include "app/versioninfo.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

std::string cheminDuProgramme() {
  return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

}  // namespace

InfoDeVersion::InfoDeVersion() : InfoDeVersion(cheminDuProgramme()) {}

InfoDeVersion::InfoDeVersion(std::string chemin)
    : Chemin(std::move(chemin)), pChemin(Chemin.empty() ? "" : Chemin.c_str()) {}

std::optional<std::string> InfoDeVersion::LireValeur(int index) const {
  if (index < 0 || index >= static_cast<int>(CLES_VERSION.size())) return std::nullopt;

  std::uint32_t handle = 0;
  const std::uint32_t taille = GetFileVersionInfoSizeA(pChemin, &handle);
  if (taille == 0) return std::nullopt;
  // Owned by the unique_ptr: released on every way out.
  const auto tampon = std::make_unique<std::uint8_t[]>(taille);
  if (!GetFileVersionInfoA(pChemin, 0, taille, tampon.get())) return std::nullopt;

  void* traductions = nullptr;
  unsigned longueurTraductions = 0;
  if (!VerQueryValueA(tampon.get(), "\\VarFileInfo\\Translation", &traductions,
                      &longueurTraductions))
    return std::nullopt;

  std::optional<std::string> valeur;
  const auto* entrees = static_cast<const std::uint8_t*>(traductions);
  for (unsigned i = 0; i < longueurTraductions / 4; ++i) {
    const std::uint8_t* e = entrees + 4 * i;
    // Language in the low half, code page in the high half; the table's name puts the
    // language first.
    const std::uint32_t mot = std::uint32_t{e[0]} | (std::uint32_t{e[1]} << 8) |
                              (std::uint32_t{e[2]} << 16) | (std::uint32_t{e[3]} << 24);
    const std::uint32_t echange = (mot << 16) | (mot >> 16);
    char langue[9];
    std::snprintf(langue, sizeof langue, "%08X", static_cast<unsigned>(echange));
    char chemin[64];
    std::snprintf(chemin, sizeof chemin, "\\StringFileInfo\\%s\\%s", langue, CLES_VERSION[index]);

    void* texte = nullptr;
    unsigned longueur = 0;
    valeur.reset();
    if (!VerQueryValueA(tampon.get(), chemin, &texte, &longueur)) continue;
    // The text ends at its zero byte, which must lie within the value: a text without one
    // is malformed. A value of length 0 is a key present with an empty text.
    const auto* debut = static_cast<const char*>(texte);
    if (longueur == 0) {
      valeur = std::string();
      continue;
    }
    const void* zero = std::memchr(debut, 0, longueur);
    if (zero != nullptr) valeur = std::string(debut, static_cast<const char*>(zero));
  }
  return valeur;
}

std::string titreFenetre(const std::string& caption, const InfoDeVersion& info) {
  std::string titre = caption;
  titre += ' ';
  titre += info.LireValeur(5).value_or("");
  titre += ' ';
  titre += info.LireValeur(10).value_or("");
  titre += " version ";
  titre += info.LireValeur(4).value_or("");
  return titre;
}
