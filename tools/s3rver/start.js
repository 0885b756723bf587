#!/usr/bin/env node
// Starts the local S3-compatible store for the upload tests and the app's local run.
//
//   node tools/s3rver/start.js --bucket NAME [--port N] [--directory DIR]
//
// It listens on 127.0.0.1 (port 0, the default, takes a free one), creates the bucket, and prints
// one line "PORT <n>" on standard output once it accepts requests. Objects live in DIR, or in a
// fresh temporary folder that is removed on exit.
//
// Requests are checked against the one key pair of the store. Its access key id and secret come
// from the environment (S3RVER_ACCESS_KEY_ID, S3RVER_SECRET_ACCESS_KEY) when both are set,
// otherwise from the "sdk" section of the app's settings file (resources/Settings.json, or the one
// in $ZENTROVA_RESOURCES), so the store accepts exactly the credentials that the app hands out.
// Neither is ever printed, and the store logs nothing.
//
// It stops on SIGTERM or SIGINT, and when its standard input closes, so a test that dies without
// cleaning up does not leave it running.
'use strict';

// The store's own clean-up uses an API that Node marks as deprecated; the warning is noise here.
process.noDeprecation = true;

const fs = require('fs');
const os = require('os');
const path = require('path');

const S3rver = require('@20minutes/s3rver');
const AWSAccount = require('@20minutes/s3rver/lib/models/account');

function fail(message) {
  process.stderr.write(`s3rver: ${message}\n`);
  process.exit(2);
}

function parseArguments(argv) {
  const options = { port: 0, bucket: undefined, directory: undefined };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = argv[i + 1];
    if (value === undefined) {
      fail(`${name} needs a value`);
    }
    switch (name) {
      case '--port':
        options.port = Number(value);
        if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
          fail('--port must be a port number');
        }
        break;
      case '--bucket':
        options.bucket = value;
        break;
      case '--directory':
        options.directory = value;
        break;
      default:
        fail(`unknown option ${name}`);
    }
    i++;
  }
  if (!options.bucket) {
    fail('--bucket is required');
  }
  // S3 bucket names: 3 to 63 lower-case letters, digits, dots and hyphens.
  if (!/^[a-z0-9][a-z0-9.-]{1,61}[a-z0-9]$/.test(options.bucket)) {
    fail('--bucket is not a valid bucket name');
  }
  return options;
}

function credentials() {
  const fromEnv = [process.env.S3RVER_ACCESS_KEY_ID, process.env.S3RVER_SECRET_ACCESS_KEY];
  if (fromEnv[0] && fromEnv[1]) {
    return { accessKeyId: fromEnv[0], secretAccessKey: fromEnv[1] };
  }
  const resources = process.env.ZENTROVA_RESOURCES || path.join(__dirname, '..', '..', 'resources');
  let settings;
  try {
    settings = JSON.parse(fs.readFileSync(path.join(resources, 'Settings.json'), 'utf8'));
  } catch (error) {
    fail(`cannot read the settings file in ${resources}`);
  }
  const pool = settings && settings.sdk && settings.sdk.identityPool;
  if (!pool || typeof pool.accessKey !== 'string' || typeof pool.secret !== 'string') {
    fail('the settings file has no sdk.identityPool accessKey and secret');
  }
  return { accessKeyId: pool.accessKey, secretAccessKey: pool.secret };
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const { accessKeyId, secretAccessKey } = credentials();

  // Only our key pair opens the store: the built-in one is withdrawn.
  for (const id of [...AWSAccount.DUMMY_ACCOUNT.accessKeys.keys()]) {
    AWSAccount.DUMMY_ACCOUNT.revokeAccessKey(id);
  }
  AWSAccount.DUMMY_ACCOUNT.createKeyPair(accessKeyId, secretAccessKey);

  const ownDirectory = !options.directory;
  const directory = options.directory || fs.mkdtempSync(path.join(os.tmpdir(), 'zentrova-s3rver-'));

  const server = new S3rver({
    address: '127.0.0.1',
    port: options.port,
    directory,
    silent: true,
    resetOnClose: ownDirectory,
    configureBuckets: [{ name: options.bucket }],
  });

  let stopping = false;
  const stop = async () => {
    if (stopping) {
      return;
    }
    stopping = true;
    try {
      await server.close();
    } catch (error) {
      // Already closed: nothing left to stop.
    }
    if (ownDirectory) {
      fs.rmSync(directory, { recursive: true, force: true });
    }
    process.exit(0);
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  process.stdin.on('end', stop);
  process.stdin.on('error', stop);
  process.stdin.resume();

  const address = await server.run();
  process.stdout.write(`PORT ${address.port}\n`);
}

main().catch((error) => fail(error && error.message ? error.message : String(error)));
