import { defineConfig } from 'vitest/config';

// End-to-end tests: the real back end behind its loopback test bridge, driven from headless
// Chromium. Not part of `npm test`: they need the built program (DOVRA_E2E_BINARY), a Secret
// Service and a display, so scripts/test runs them as
//   DOVRA_E2E_BINARY=<build>/app/dovra xvfb-run -a ../../scripts/with-keyring npm run test:e2e
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 30_000,
    hookTimeout: 60_000,
    watch: false,
  },
});
