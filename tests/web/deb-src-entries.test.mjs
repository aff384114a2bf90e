// scripts/deb-src-entries: the machine's apt sources again as deb-src entries, for the web
// libraries' apt-get source, on small apt folders made here.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const script = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../scripts/deb-src-entries');

describe('deb-src-entries', () => {
  let scratch;
  before(async () => {
    scratch = await mkdtemp(path.join(tmpdir(), 'brimble-deb-src-'));
  });
  after(async () => {
    await rm(scratch, { recursive: true, force: true });
  });

  // Lays out an apt folder from { relativePath: text }, runs the script on it and returns
  // its exit status, its error text and the files it wrote.
  async function derive(name, files) {
    const etc = path.join(scratch, name, 'etc');
    const out = path.join(scratch, name, 'out');
    await mkdir(path.join(etc, 'sources.list.d'), { recursive: true });
    for (const [relative, text] of Object.entries(files)) {
      await writeFile(path.join(etc, relative), text);
    }
    const run = spawnSync('bash', [script, out, etc], { encoding: 'utf8' });
    const read = async (file) =>
      existsSync(path.join(out, file)) ? readFile(path.join(out, file), 'utf8') : null;
    return {
      status: run.status,
      stderr: run.stderr,
      sources: await read('deb-src.sources'),
      list: await read('deb-src.list'),
    };
  }

  test('each enabled deb stanza comes back as deb-src, with its fields and nothing else', async () => {
    const result = await derive('deb822', {
      'sources.list.d/main.sources': [
        '# the main archive',
        'Types: deb',
        'URIs: http://mirror.example/debian',
        'Suites: bookworm bookworm-updates',
        'Components: main contrib',
        'Architectures: amd64 arm64',
        'Signed-By:',
        ' -----BEGIN PGP PUBLIC KEY BLOCK-----',
        ' .',
        ' -----END PGP PUBLIC KEY BLOCK-----',
        '',
        'Types: deb',
        'URIs: http://mirror.example/off',
        'Suites: bookworm',
        'Components: main',
        'Enabled: no',
        '',
        'Types: deb-src',
        'URIs: http://mirror.example/sources-only',
        'Suites: bookworm',
        'Components: main',
        '',
      ].join('\n'),
      'sources.list.d/security.sources':
        'Types: deb deb-src\nURIs: http://mirror.example/security\nSuites: bookworm-security\nComponents: main\n',
      'sources.list.d/old.sources.disabled':
        'Types: deb\nURIs: http://mirror.example/disabled\nSuites: bookworm\nComponents: main\n',
    });
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.list, null);
    assert.equal(
      result.sources,
      [
        'Types: deb-src',
        'URIs: http://mirror.example/debian',
        'Suites: bookworm bookworm-updates',
        'Components: main contrib',
        'Signed-By:',
        ' -----BEGIN PGP PUBLIC KEY BLOCK-----',
        ' .',
        ' -----END PGP PUBLIC KEY BLOCK-----',
        '',
        'Types: deb-src',
        'URIs: http://mirror.example/security',
        'Suites: bookworm-security',
        'Components: main',
        '',
      ].join('\n') + '\n',
    );
  });

  test('one-line deb entries come back as deb-src, options kept, comments and deb-src left', async () => {
    const result = await derive('one-line', {
      'sources.list': [
        'deb http://mirror.example/debian bookworm main',
        '  deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg]\thttp://mirror.example/x bookworm main',
        '# deb http://mirror.example/commented bookworm main',
        'deb-src http://mirror.example/debian bookworm main',
        '',
      ].join('\n'),
      'sources.list.d/extra.list': 'deb http://mirror.example/extra bookworm main\n',
    });
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.sources, null);
    assert.equal(
      result.list,
      [
        'deb-src http://mirror.example/debian bookworm main',
        'deb-src [arch=amd64 signed-by=/usr/share/keyrings/k.gpg]\thttp://mirror.example/x bookworm main',
        'deb-src http://mirror.example/extra bookworm main',
      ].join('\n') + '\n',
    );
  });

  test('a machine with no deb entry is an error, and nothing is written', async () => {
    const result = await derive('none', {
      'sources.list': '# nothing here\n',
      'sources.list.d/only.sources': 'Types: deb\nURIs: http://mirror.example/x\nSuites: s\nComponents: main\nEnabled: no\n',
    });
    assert.equal(result.status, 1);
    assert.match(result.stderr, /no deb entry/);
    assert.equal(result.sources, null);
    assert.equal(result.list, null);
  });
});
