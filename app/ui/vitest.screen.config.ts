import { defineConfig } from 'vitest/config';

// Screen tests drive the built app in headless Chromium; one file at a time keeps the browser
// count low and the run predictable.
export default defineConfig({
  test: {
    include: ['tests/screen/**/*.test.ts'],
    environment: 'node',
    globalSetup: ['tests/screen/global-setup.ts'],
    fileParallelism: false,
    testTimeout: 30_000,
    hookTimeout: 120_000,
    watch: false,
  },
});
