// What a pairing and a session cost: the host identity of one pairing (two RSA-2048 keys and
// three certificates, made once per pairing), one key alone, a TLS session handshake over an
// in-process pipe, and one lockdown exchange.
#include <benchmark/benchmark.h>
#include <openssl/pem.h>

#include <thread>

#include "base/socket.h"
#include "lockdown/certificate_check.h"
#include "lockdown/certificates.h"
#include "lockdown/client.h"
#include "lockdown/openssl_util.h"
#include "lockdown/tls_client.h"
#include "plistx/plist.h"
#include "usbmux/settings.h"

namespace velkaro::lockdown {
namespace {

// Both ends of one pairing. The device's private key is kept here because makeCertificates sees
// the public key alone; record is what the client side uses.
struct Phone {
  Bytes privatePEM, publicPEM;
  pairCerts certs;
  usbmux::PairRecord record;
};

const Phone& phone() {
  // Made on the first call and kept until exit. The benchmarks fetch it before their loops, so key
  // generation stays out of their times.
  static const Phone p = [] {
    Phone out;
    ossl::KeyPtr key = newRSAKey().value();
    out.privatePEM = ossl::privateKeyToPEM(key.get()).value();
    ossl::BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PUBKEY(bio.get(), key.get());
    char* text = nullptr;
    // text points into memory the BIO owns and has no terminating NUL, so it is copied by length
    // while bio is alive.
    long n = BIO_get_mem_data(bio.get(), &text);
    out.publicPEM.assign(text, text + n);
    out.certs = makeCertificates(out.publicPEM).value();
    // Filled by position, so the order must stay that of PairRecord's fields; the escrow bag and
    // WiFi address at the end stay empty.
    out.record = {"6B1F3C2A-8E4D-4A7B-9C0E-1D2F3A4B5C6D",
                  "BUID",
                  out.certs.host,
                  out.certs.hostKey,
                  out.certs.device,
                  out.certs.root,
                  out.certs.rootKey,
                  {},
                  {}};
    return out;
  }();
  return p;
}

void BM_PairingIdentity(benchmark::State& state) {
  const Bytes& devicePub = phone().publicPEM;
  for (auto _ : state) benchmark::DoNotOptimize(makeCertificates(devicePub).value());
}
BENCHMARK(BM_PairingIdentity)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RSAKey2048(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(newRSAKey().value());
}
BENCHMARK(BM_RSAKey2048)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SessionHandshake(benchmark::State& state) {
  const Phone& p = phone();
  auto server = TlsContext::server({p.certs.device, p.privatePEM}, [&](ByteView der) {
                  return checkIssuedBy(der, p.certs.root);
                }).value();
  for (auto _ : state) {
    auto pipe = streamPair().value();
    // Each handshake waits for the other side's messages, so the device needs its own thread.
    // Closing the client ends the device's read, and the jthread joins before pipe is destroyed;
    // starting and joining the thread are part of the time.
    std::jthread device([&] {
      auto tls = server.handshake(std::move(pipe.second));
      std::uint8_t b;
      if (tls) (void)(*tls)->readSome(std::span(&b, 1));  // until the client closes
    });
    auto tls = ClientTLS(std::move(pipe.first), p.record);
    if (!tls) state.SkipWithError(tls.error().text().c_str());
    (*tls)->close();
  }
}
BENCHMARK(BM_SessionHandshake)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetValueExchange(benchmark::State& state) {
  auto pipe = streamPair().value();
  // The thread owns its end of the pipe and gives the same answer to any request until a read or
  // write fails, which lets the jthread join at the end.
  std::jthread device([s = std::move(pipe.second)] {
    const plistx::Dictionary reply{
        {"Request", "GetValue"}, {"Key", "ProductVersion"}, {"Value", "17.5.1"}};
    while (plistx::ReadFramed(*s)) {
      if (!plistx::WriteFramed(*s, plistx::Value(reply))) return;
    }
  });
  Client client(std::move(pipe.first), {1, "UDID", "USB"},
                usbmux::Settings{usbmux::addressFrom(""), "velkaro", ""});
  for (auto _ : state) benchmark::DoNotOptimize(client.GetValue("", "ProductVersion").value());
  (void)client.Close();
}
// Real time, because the calling thread spends part of an exchange waiting for the device thread.
BENCHMARK(BM_GetValueExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace velkaro::lockdown
