// The station's key, name and trusted keys in their folder: made once and kept private, one
// station per folder, an imported key replacing the own, and trust decided by a key's content.
#include "attest/station.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "signing_fixture.h"

namespace velkaro::attest {
namespace {

using testing::TempFolder;

std::string contentOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StationTest, KeyIsMadeOnceAndReadableByTheUserOnly) {
  TempFolder home;
  const auto folder = home.path() / "data" / "velkaro";
  // With nothing taken away by the umask, the mode must come from how the file was made.
  const mode_t old = ::umask(0);
  auto first = openStation(folder);
  ::umask(old);
  ASSERT_TRUE(first.has_value()) << first.error().text();
  struct stat st {};
  ASSERT_EQ(::stat((folder / "station-key.pem").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(first->fingerprint.size(), 64u);

  auto again = openStation(folder);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->fingerprint, first->fingerprint);
  EXPECT_EQ(again->publicKey, first->publicKey);
}

TEST(StationTest, TwoFoldersAreTwoStationsUntilOneTrustsTheOther) {
  TempFolder a, b;
  auto shopA = openStation(a.path());
  auto shopB = openStation(b.path());
  ASSERT_TRUE(shopA && shopB);
  EXPECT_NE(shopA->fingerprint, shopB->fingerprint);
  EXPECT_TRUE(trusted(a.path(), shopA->fingerprint));
  EXPECT_FALSE(trusted(a.path(), shopB->fingerprint));

  auto fp = trustKey(a.path(), publicPem(shopB->publicKey));
  ASSERT_TRUE(fp.has_value()) << fp.error().text();
  EXPECT_EQ(*fp, shopB->fingerprint);
  EXPECT_TRUE(trusted(a.path(), shopB->fingerprint));
  EXPECT_FALSE(trusted(b.path(), shopA->fingerprint));
}

TEST(StationTest, TrustingAPrivateKeyKeepsOnlyItsPublicHalf) {
  TempFolder a, b;
  auto shopB = openStation(b.path());
  ASSERT_TRUE(shopB);
  ASSERT_TRUE(trustKey(a.path(), shopB->key.privatePem()));
  const std::string kept = contentOf(a.path() / "trusted-keys" / (shopB->fingerprint + ".pem"));
  EXPECT_NE(kept.find("PUBLIC KEY"), std::string::npos);
  EXPECT_EQ(kept.find("PRIVATE"), std::string::npos);
}

TEST(StationTest, ATrustedKeyFileCountsByItsContentNotItsName) {
  TempFolder a, b, c;
  auto shopB = openStation(b.path());
  auto shopC = openStation(c.path());
  ASSERT_TRUE(shopB && shopC);
  std::filesystem::create_directories(a.path() / "trusted-keys");
  std::ofstream(a.path() / "trusted-keys" / (shopB->fingerprint + ".pem"))
      << publicPem(shopC->publicKey);
  EXPECT_FALSE(trusted(a.path(), shopB->fingerprint));
  EXPECT_FALSE(trusted(a.path(), "../station-key"));
}

TEST(StationTest, AnImportedKeyReplacesTheOwnAndOnlyEd25519IsTaken) {
  TempFolder a, b;
  auto own = openStation(a.path());
  auto shop = openStation(b.path());
  ASSERT_TRUE(own && shop);
  auto imported = importStationKey(a.path(), shop->key.privatePem());
  ASSERT_TRUE(imported.has_value()) << imported.error().text();
  EXPECT_EQ(imported->fingerprint, shop->fingerprint);
  EXPECT_EQ(openStation(a.path())->fingerprint, shop->fingerprint);
  EXPECT_FALSE(trusted(a.path(), own->fingerprint));

  EVP_PKEY* ec = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  ASSERT_NE(ec, nullptr);
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, ec, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  const std::string ecPem(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  EVP_PKEY_free(ec);
  EXPECT_FALSE(importStationKey(a.path(), ecPem).has_value());
  EXPECT_FALSE(importStationKey(a.path(), "not a key").has_value());
  EXPECT_EQ(openStation(a.path())->fingerprint, shop->fingerprint);
}

TEST(StationTest, TheNameIsOneLineOfPlainText) {
  TempFolder a;
  ASSERT_TRUE(setStationName(a.path(), "  Phone Shop\nMüller \x1b[31m "));
  auto s = openStation(a.path());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "Phone ShopMüller [31m");
}

}  // namespace
}  // namespace velkaro::attest
