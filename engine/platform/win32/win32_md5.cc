// MD5 from the CryptoAPI, over the default RSA provider. The provider is
// acquired once and counted: each hash holds a reference, and so does the
// process (or the library, until it is unloaded), so that the provider is
// released when the last of them goes, in whatever order.
#include <windows.h>
// After windows.h.
#include <wincrypt.h>

#include "engine/platform/win32/win32_platform.h"

namespace zelvo {
namespace {

class Provider {
 public:
  Provider() {
    if (!::CryptAcquireContextA(&handle_, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
      handle_ = 0;
    }
  }
  ~Provider() {
    if (handle_ != 0) ::CryptReleaseContext(handle_, 0);
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  // A new reference to the provider, or 0 when there is none.
  HCRYPTPROV Reference() const {
    return handle_ != 0 && ::CryptContextAddRef(handle_, nullptr, 0) ? handle_ : 0;
  }

 private:
  HCRYPTPROV handle_ = 0;
};

class CryptoApiMd5 final : public Md5Hash {
 public:
  // Takes a reference to the provider of `hash`.
  CryptoApiMd5(HCRYPTPROV provider, HCRYPTHASH hash) : provider_(provider), hash_(hash) {}
  ~CryptoApiMd5() override {
    ::CryptDestroyHash(hash_);
    ::CryptReleaseContext(provider_, 0);
  }

  bool Update(const uint8_t* data, size_t n) override {
    while (n > 0) {
      const DWORD piece = static_cast<DWORD>(std::min<size_t>(n, 1 << 30));
      if (!::CryptHashData(hash_, data, piece, 0)) return false;
      data += piece;
      n -= piece;
    }
    return true;
  }

  bool Finish(uint8_t digest[16]) override {
    DWORD size = 16;
    return ::CryptGetHashParam(hash_, HP_HASHVAL, digest, &size, 0) && size == 16;
  }

  std::unique_ptr<Md5Hash> Copy() const override {
    HCRYPTHASH copy = 0;
    if (!::CryptDuplicateHash(hash_, nullptr, 0, &copy)) return nullptr;
    if (!::CryptContextAddRef(provider_, nullptr, 0)) {
      ::CryptDestroyHash(copy);
      return nullptr;
    }
    return std::make_unique<CryptoApiMd5>(provider_, copy);
  }

 private:
  const HCRYPTPROV provider_;
  const HCRYPTHASH hash_;
};

}  // namespace

std::unique_ptr<Md5Hash> Win32Platform::NewMd5() {
  static const Provider provider;
  const HCRYPTPROV reference = provider.Reference();
  HCRYPTHASH hash = 0;
  if (reference == 0) return nullptr;
  if (!::CryptCreateHash(reference, CALG_MD5, 0, 0, &hash)) {
    ::CryptReleaseContext(reference, 0);
    return nullptr;
  }
  return std::make_unique<CryptoApiMd5>(reference, hash);
}

}  // namespace zelvo
